#!/bin/sh
# make_msi.sh <out.msi> <package version> <program version> <installed layout>
#             <installer_actions.dll> <Corvane.wxs> [sensor folder]
# Builds the package with wixl in a work folder beside out.msi that holds what the WiX
# source names (out/, installer_actions.dll, sensor/) and the skin files' fragment, made
# from the layout's skins/theme1. Any wixl warning fails the build: the package appears
# only when wixl was silent.
set -eu
out=$1 version=$2 full_version=$3 layout=$(realpath "$4") actions=$5 source=$6 sensor=${7:-}
work="$out.work"
rm -rf "$work"
mkdir -p "$work"
ln -s "$layout" "$work/out"
cp "$actions" "$work/installer_actions.dll"
define_sensor=
if [ -n "$sensor" ]; then
  ln -s "$(realpath "$sensor")" "$work/sensor"
  define_sensor="-D Sensor=1"
fi
(cd "$layout" && find skins/theme1 -type f | LC_ALL=C sort) |
  wixl-heat -p skins/theme1/ --directory-ref ThemeFolder --component-group SkinFiles \
            --var var.SkinDir > "$work/skins.wxs"
cp "$source" "$work/Corvane.wxs"
# The installed-programs entry's estimated size: the installed layout in KiB.
size=$(du -skL --apparent-size "$layout" | cut -f1)
# shellcheck disable=SC2086
if ! (cd "$work" && wixl -a x86 -o package.msi -D Version="$version" -D FullVersion="$full_version" \
        -D EstimatedSize="$size" -D SkinDir=out/skins/theme1 \
        $define_sensor Corvane.wxs skins.wxs > wixl.log 2>&1) || [ -s "$work/wixl.log" ]; then
  cat "$work/wixl.log" >&2
  echo "make_msi: wixl failed or warned; no package written" >&2
  exit 1
fi
# The places of the actions whose order matters (see Corvane.wxs), between
# CostFinalize 1000, InstallValidate 1400, InstallInitialize 1500, RemoveFiles 3500,
# and InstallFinalize 6600.
for place in EndInstalledProcessesFolder=1010 NoteRunningProgram=1020 RemoveExistingProducts=1450 \
             EndInstalledProcesses=1510 ForgetMachineState=3510 CompleteProgramsEntry=6610 \
             StartInstalledProgram=6620; do
  msibuild "$work/package.msi" -q \
    "UPDATE InstallExecuteSequence SET Sequence = ${place#*=} WHERE Action = '${place%%=*}'"
done
# A rebuild of the same version replaces the installed one (each build has its own product
# code): the upgrade row that removes older versions takes this version too
# (msidbUpgradeAttributesVersionMaxInclusive, 0x200); the downgrade row keeps this version
# out, so a same-version package is not refused.
# Attributes is part of the row's key, so the row is replaced.
upgrade_row() {  # upgrade_row <column>: that column of wixl's upgrade row
  msiinfo export "$work/package.msi" Upgrade | tr -d '\r' |
    awk -F'\t' -v column="$1" '$7 == "WIX_UPGRADE_DETECTED" { print $column }'
}
code=$(upgrade_row 1) highest=$(upgrade_row 3)
[ -n "$code" ] || { echo "make_msi: no upgrade row from wixl" >&2; exit 1; }
msibuild "$work/package.msi" -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'"
msibuild "$work/package.msi" -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`,
  \`ActionProperty\`) VALUES ('$code', '$highest', 513, 'WIX_UPGRADE_DETECTED')"
# The machine folder's locked access list (Windows Installer 5): owner Administrators, a
# protected list of SYSTEM and Administrators with full control for the folder and all
# below it, and Users reading the folder itself.
msibuild "$work/package.msi" -q "CREATE TABLE \`MsiLockPermissionsEx\` (\`MsiLockPermissionsEx\` CHAR(72) NOT NULL,
  \`LockObject\` CHAR(72) NOT NULL, \`Table\` CHAR(32) NOT NULL, \`SDDL\` LONGCHAR NOT NULL,
  \`Condition\` CHAR(255) PRIMARY KEY \`MsiLockPermissionsEx\`)"
msibuild "$work/package.msi" -q "INSERT INTO \`MsiLockPermissionsEx\`
  (\`MsiLockPermissionsEx\`, \`LockObject\`, \`Table\`, \`SDDL\`) VALUES ('MachineFolderAccess',
  'MachineFolder', 'CreateFolder', 'O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;;0x1200a9;;;BU)')"
mv "$work/package.msi" "$out"
rm -rf "$work"
