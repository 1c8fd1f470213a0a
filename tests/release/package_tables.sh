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
#   reading.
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
exit $fail
