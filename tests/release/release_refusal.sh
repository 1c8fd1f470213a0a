#!/usr/bin/env bash
# release_refusal.sh <release.sh>: the release script empties its output folder, so it must
# refuse a folder it did not make (here one holding someone's file), before building
# anything, and leave it as it was.
set -uo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
echo "keep me" > "$folder/notes.txt"
if CORVANE_RELEASE="$folder" "$1" > "$folder.log" 2>&1; then
  echo "FAIL: release.sh took a folder it did not make"; cat "$folder.log"; rm -f "$folder.log"; exit 1
fi
rm -f "$folder.log"
[ "$(cat "$folder/notes.txt" 2>/dev/null)" = "keep me" ] || { echo "FAIL: the folder's file is gone"; exit 1; }
echo "refused, folder untouched"
