#!/usr/bin/env bash
# package_tables.sh <package>
# One package's tables as Windows Installer reads them (msiinfo export):
# - the tables it needs are there;
# - EndInstalledProcesses runs as the system: a DLL action (type 1) that is deferred
#   (0x400) and does not impersonate the user (0x800), placed after InstallInitialize and
#   before RemoveFiles and InstallFiles, and a property action (type 51) sets its
#   CustomActionData, the property of its name, to [INSTALLDIR] before it;
# - ForgetMachineState runs as the system too;
# - the package creates the machine folder (CommonAppDataFolder\Halvex) in a component of
#   the feature, with a locked access list (MsiLockPermissionsEx): owner Administrators,
#   a protected list that gives SYSTEM and Administrators full control and Users at most
#   reading;
# - a per-machine package (ALLUSERS 1, so the Start menu shortcut goes to All Users) whose
#   installed-programs entry has the program's icon and the maker's link;
# - a rebuild of the same version replaces the installed one, an older one is refused;
# - the running program is noted before anything is replaced and started again after;
# - the summary names the product, the maker and the program's version.
set -euo pipefail
msi=$1
fail=0
check() {  # check <what> <expected> <actual>
  if [ "$2" != "$3" ]; then echo "FAIL: $1: expected '$2', got '$3'"; fail=1; fi
}
# rows <table>: the table's rows (without its three header lines), tab-separated.
rows() { msiinfo export "$msi" "$1" | tr -d '\r' | tail -n +4; }
# field <table> <key> <column number>: that column of the row whose first column is key.
field() { rows "$1" | awk -F'\t' -v key="$2" -v column="$3" '$1 == key { print $column }'; }

tables=$(msiinfo tables "$msi" | tr -d '\r' | LC_ALL=C sort | tr '\n' ' ')
for table in Binary Component CreateFolder CustomAction Directory Feature FeatureComponents File \
             InstallExecuteSequence LaunchCondition Media MsiLockPermissionsEx Property Registry \
             Shortcut Upgrade; do
  case " $tables" in *" $table "*) ;; *) echo "FAIL: $msi has no table $table"; fail=1 ;; esac
done

# The custom actions: CustomAction (Action, Type, Source, Target).
kind() {  # kind <type>: the base type and the bits that matter here
  local type=${1:-0} text
  text="type $(( type & 0x3F ))"
  (( type & 0x400 )) && text+=" deferred"
  (( type & 0x800 )) && text+=" no-impersonate"
  echo "$text"
}
for action in EndInstalledProcesses ForgetMachineState; do
  check "$action's kind" "type 1 deferred no-impersonate" "$(kind "$(field CustomAction "$action" 2)")"
  check "$action's module and entry" "InstallerActions $action" \
    "$(field CustomAction "$action" 3) $(field CustomAction "$action" 4)"
done
setter=$(rows CustomAction | awk -F'\t' '$3 == "EndInstalledProcesses" && $2 % 64 == 51 { print $1 }')
check "the property action that sets EndInstalledProcesses" "[INSTALLDIR]" \
  "$( [ -n "$setter" ] && field CustomAction "$setter" 4)"

# Their places: InstallExecuteSequence (Action, Condition, Sequence).
place() { field InstallExecuteSequence "$1" 3; }
order() {  # order <first> <second>: the first action's place is before the second's
  local first second
  first=$(place "$1"); second=$(place "$2")
  if [ -z "$first" ] || [ -z "$second" ] || [ "$first" -ge "$second" ]; then
    echo "FAIL: $1 (${first:-not placed}) is not before $2 (${second:-not placed})"; fail=1
  fi
}
[ -n "$setter" ] && order "$setter" EndInstalledProcesses
order InstallInitialize EndInstalledProcesses
order EndInstalledProcesses RemoveFiles
order EndInstalledProcesses InstallFiles
order RemoveFiles ForgetMachineState
check "EndInstalledProcesses runs always" "1" "$(field InstallExecuteSequence EndInstalledProcesses 2)"

# The machine folder: Directory (Directory, Directory_Parent, DefaultDir), CreateFolder
# (Directory_, Component_), FeatureComponents (Feature_, Component_) and
# MsiLockPermissionsEx (MsiLockPermissionsEx, LockObject, Table, SDDL, Condition).
folder=$(rows Directory | awk -F'\t' '$2 == "CommonAppDataFolder" && $3 == "Halvex" { print $1 }')
check "the machine folder's directory" "MachineFolder" "$folder"
component=$(field CreateFolder "$folder" 2)
check "the component that creates it belongs to the feature" "Complete" \
  "$( [ -n "$component" ] && rows FeatureComponents | awk -F'\t' -v c="$component" '$2 == c { print $1 }')"
check "its locked access list (object|table|SDDL|condition)" \
  "MachineFolder|CreateFolder|O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;;0x1200a9;;;BU)|" \
  "$(rows MsiLockPermissionsEx | awk -F'\t' -v f="$folder" '$2 == f { print $2 "|" $3 "|" $4 "|" $5 }')"
# What the package asks for: Property (Property, Value), Icon (Name, Data).
check "ALLUSERS" "1" "$(field Property ALLUSERS 2)"
icon=$(field Property ARPPRODUCTICON 2)
check "the entry's icon" "Corvane.exe" "$icon"
# (The Icon table's data is a stream of the package, "Icon.<name>"; exporting the table
# would write it out.)
check "the icon's data" "Icon.$icon" "$(msiinfo streams "$msi" | tr -d '\r' | grep -x "Icon\.$icon")"
check "the maker's link" "https://halvex.example/" "$(field Property ARPURLINFOABOUT 2)"
size=$(field Property CORVANE_ESTIMATED_SIZE 2)
(( ${size:-0} > 0 )) || { echo "FAIL: no estimated size"; fail=1; }

# Upgrade (UpgradeCode, VersionMin, VersionMax, Language, Attributes, Remove, ActionProperty):
# removing up to and including this version (0x200), detecting above it only (no 0x100).
version=$(field Property ProductVersion 2)
check "the upgrade row (max|attributes)" "$version|513" \
  "$(rows Upgrade | awk -F'\t' '$7 == "WIX_UPGRADE_DETECTED" { print $3 "|" $5 }')"
check "the downgrade row (min|attributes)" "$version|2" \
  "$(rows Upgrade | awk -F'\t' '$7 == "WIX_DOWNGRADE_DETECTED" { print $2 "|" $5 }')"

# The restart of a running program and the entry's completion: immediate DLL actions.
for action in NoteRunningProgram StartInstalledProgram CompleteProgramsEntry; do
  check "$action's kind" "type 1" "$(kind "$(field CustomAction "$action" 2)")"
done
order NoteRunningProgram RemoveExistingProducts
order InstallFinalize CompleteProgramsEntry
order InstallFinalize StartInstalledProgram
check "StartInstalledProgram's condition" 'CORVANE_RESTART AND NOT (REMOVE="ALL")' \
  "$(field InstallExecuteSequence StartInstalledProgram 2)"

# The summary: msiinfo suminfo's "Subject", "Author" and "Comments" lines.
summary=$(msiinfo suminfo "$msi" | tr -d '\r')
check "the summary's maker" "Author: Halvex" "$(grep '^Author:' <<<"$summary")"
grep -q "^Comments: Corvane [0-9]*\.[0-9]*\.[0-9]*\.[0-9]*$" <<<"$summary" ||
  { echo "FAIL: the summary's comments do not name the program's version"; fail=1; }
exit $fail
