#!/usr/bin/env bash
# scripts/release.sh [version]: builds the program and writes what the update server
# publishes into <build>/release/m21x/software/: Corvane-<version>.msi, Software-<version>.zip
# (Software-<version>.exe and the package at its top level) and the file "version".
# Without a version the build's own (CORVANE_VERSION, default 1.0.0.11) is released from
# <build>; another version is built in <build>/release-build/<version>/, so the build the
# tests use keeps its version. CORVANE_RELEASE names another folder than <build>/release.
# Run as root, like scripts/setup.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${CORVANE_BUILD:-$root/build}"
release="${CORVANE_RELEASE:-$build/release}"
out="$release/m21x/software"
# The folder is emptied first, so it must be one this script made: its mark, or (made
# before the mark) nothing but m21x/software/ with a package, an archive and the version;
# an empty folder is taken too. Anything else is refused.
mark="$release/.corvane-release"
made_here() {
  [ -f "$mark" ] && return 0
  [ -z "$(ls -A "$release")" ] && return 0
  [ "$(ls -A "$release")" = m21x ] && [ "$(ls -A "$release/m21x")" = software ] &&
    ! ls -A "$release/m21x/software" | grep -q -v -E '^(Corvane-.*\.msi|Software-.*\.zip|version)$'
}
if [ -e "$release" ] && { [ ! -d "$release" ] || ! made_here; }; then
  echo "release: $release exists and is not a release folder made by this script; not touching it" >&2
  exit 1
fi
"$root/scripts/setup.sh"

version="${1:-}"
if [ -z "$version" ]; then
  from="$build"
  version=$(sed -n 's/^CORVANE_VERSION:STRING=//p' "$build/CMakeCache.txt")
else
  from="$build/release-build/$version"
  cmake -S "$root" -B "$from" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw32.cmake" \
        -DCORVANE_VERSION="$version" >/dev/null
fi
cmake --build "$from" -j"$(nproc)" --target package_msi
"$root/scripts/sensor-note.sh" "$from"

msi="$from/package/Corvane-$version.msi"
exe="$from/package/Software-$version.exe"
rm -rf "$release"
mkdir -p "$out"
: > "$mark"
cp "$msi" "$out/"
# The version file holds the text alone: the program reads it untrimmed.
printf '%s' "$version" > "$out/version"
# The archive: the two files at its top level, with fixed times and order.
python3 - "$out/Software-$version.zip" "$exe" "$msi" <<'PY'
import os, sys, zipfile
target, *files = sys.argv[1:]
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
    for path in files:
        entry = zipfile.ZipInfo(os.path.basename(path), date_time=(2020, 1, 1, 0, 0, 0))
        entry.compress_type = zipfile.ZIP_DEFLATED
        entry.external_attr = 0o644 << 16
        with open(path, "rb") as data:
            archive.writestr(entry, data.read())
PY
echo "release: $out"
ls -l "$out"
