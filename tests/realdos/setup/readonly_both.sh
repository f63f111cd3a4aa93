#!/usr/bin/env bash
# both.sh with the read-only user file of readonly.sh on each drive, made
# writable again before and after the run (an immutable file would stop a
# later --fresh from emptying the drive).
# Usage: readonly_both.sh QMPC QMDOSBOX QMFILE SCRIPT WORK_FOLDER
here=$(cd "$(dirname "$0")" && pwd)
qmpc=$1 qmdosbox=$2 qmfile=$3 script=$4 work=$5
undo() { for d in "$work"/*-drive; do "$here/readonly.sh" --undo "$d"; done; }
undo
"$here/../both.sh" "$qmpc" "$qmdosbox" "$script" "$work" "$here/readonly.sh" "$qmfile"
rc=$?
undo
exit $rc
