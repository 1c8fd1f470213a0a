#!/usr/bin/env bash
# sensor-note.sh <build>: says in one line when that build's package goes without the
# maker's sensor server (the configure step's own line, which the scripts keep quiet).
set -euo pipefail
cache="$1/CMakeCache.txt"
if grep -q '^CORVANE_SENSOR_SERVER_DIR:PATH=$' "$cache" 2>/dev/null; then
  echo "package: built without the sensor server (CORVANE_SENSOR_SERVER_DIR not set)"
fi
