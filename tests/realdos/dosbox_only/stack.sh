#!/usr/bin/env bash
# How deep the resident controller's stacks were used in DOSBox after the
# deepest login path (a wrong password, then a login that merges and loads the
# user's settings file), read by STACKUSE from the paint where they were never
# used (into a file whose name avoids the keys the settings reassign).
# Fails when a stack was used to its end.
# Usage: stack.sh QMDOSBOX QMPC QMFILE STACKUSE_EXE WORK_FOLDER
set -eu
qmdosbox=$1 qmpc=$2 qmfile=$3 stackuse=$4 work=$5
here=$(cd "$(dirname "$0")/.." && pwd)
drive="$work/stack-drive"
mkdir -p "$work"
echo idle | "$qmdosbox" --script - --drive "$drive" --fresh >/dev/null
"$here/setup/user.sh" "$qmpc" "$qmfile" "$drive"
cp "$stackuse" "$drive/STACKUSE.EXE"
{ cat "$here/login.qms"; printf '\nrun C:\\STACKUSE > C:\\DEPTH.LOG\nexpect file C:\\DEPTH.LOG\n'; } |
  "$qmdosbox" --script - --drive "$drive" >/dev/null
tr -d '\r' < "$drive/DEPTH.LOG"
grep -q "popup stack used" "$drive/DEPTH.LOG" || { echo "no figures"; exit 1; }
if tr -d '\r' < "$drive/DEPTH.LOG" | awk '$4 == $6 { bad = 1 } END { exit !bad }'; then
  echo "a stack was used to its end"
  exit 1
fi
