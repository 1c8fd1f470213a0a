#!/usr/bin/env bash
# package_check.sh <build> <this build's package> <release folder> <version of that release>
# The release as the update server gets it, checked on the build machine:
# - a second scripts/release.sh run of the same version gives the same file list and the
#   same version text;
# - both packages carry the expected tables (package_tables.sh), the same upgrade code and each its own
#   product code, and the release's package its version.
set -euo pipefail
build=$1 package=$2 release=$3 version=$4
root=$(cd "$(dirname "$0")/../.." && pwd)
fail=0
check() {  # check <what> <expected> <actual>
  if [ "$2" != "$3" ]; then echo "FAIL: $1: expected '$2', got '$3'"; fail=1; fi
}

again="$build/tests/release/release-again"
CORVANE_BUILD="$build" CORVANE_RELEASE="$again" "$root/scripts/release.sh" "$version" >/dev/null
list() { (cd "$1" && find . -type f | LC_ALL=C sort); }
check "the release's files" "$(list "$release")" "$(list "$again")"
check "the version file" "$(cat "$release/m21x/software/version")" "$(cat "$again/m21x/software/version")"
check "the version text" "$version" "$(cat "$again/m21x/software/version")"
check "the archive's entries" "Corvane-$version.msi
Software-$version.exe" "$(python3 -c 'import sys, zipfile; print("\n".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' \
  "$release/m21x/software/Software-$version.zip")"

next="$release/m21x/software/Corvane-$version.msi"
property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v name="$2" '$1 == name { print $2 }'; }
for msi in "$package" "$next"; do
  "$root/tests/release/package_tables.sh" "$msi" || fail=1
done
check "the upgrade code across two builds" "$(property "$package" UpgradeCode)" "$(property "$next" UpgradeCode)"
if [ "$(property "$package" ProductCode)" = "$(property "$next" ProductCode)" ]; then
  echo "FAIL: two builds share the product code"; fail=1
fi
IFS=. read -r a b c d <<<"$version"
check "the release package's version" "$a.$b.$((c * 256 + d))" "$(property "$next" ProductVersion)"
rm -rf "$again"
exit $fail
