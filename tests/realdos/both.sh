#!/usr/bin/env bash
# Runs a scenario on the virtual PC (qmpc) and on the real programs in DOSBox
# (qmdosbox), each on a fresh drive, and compares the screens both show at
# the end. Usage: both.sh QMPC QMDOSBOX SCRIPT WORK_FOLDER [SETUP...]
# SETUP, when given, is a command that is run with the drive folder added to
# its words on each drive once it is made (files made on the virtual PC, a user).
set -u
qmpc=$1 qmdosbox=$2 script=$3 work=$4
shift 4
setup=("$@")
mkdir -p "$work"

run() {  # run NAME RUNNER: the scenario, then the screen, into WORK/NAME.screen
  local name=$1 runner=$2 drive="$work/$1-drive"
  echo idle | "$runner" --script - --drive "$drive" --fresh >/dev/null || return 1
  [ ${#setup[@]} -eq 0 ] || "${setup[@]}" "$drive" || return 1
  rm -f "$work/$name.screen"
  { cat "$script"; echo; echo screen; } | "$runner" --script - --drive "$drive" > "$work/$name.screen" &&
    [ -s "$work/$name.screen" ]
}

run virtual "$qmpc" || { echo "the scenario fails on the virtual PC"; exit 1; }
run real "$qmdosbox" || { echo "the scenario fails in DOSBox"; exit 1; }
# The rows with text are compared, in order, aligned at the bottom: DOSBox's
# own shell writes a line feed after every command, CLS included, so its
# prompt lines lie one row lower (and scroll a row earlier) than those of the
# virtual PC's shell, while the programs' windows lie where they put them.
text_rows() { sed -e 's/ *$//' -e '/^$/d' "$1"; }
text_rows "$work/virtual.screen" > "$work/virtual.text"
text_rows "$work/real.screen" > "$work/real.text"
v=$(wc -l < "$work/virtual.text") r=$(wc -l < "$work/real.text")
rows=$(( v < r ? v : r ))
tail -n "$rows" "$work/virtual.text" > "$work/virtual.rows"
tail -n "$rows" "$work/real.text" > "$work/real.rows"
if ! diff -u "$work/virtual.rows" "$work/real.rows"; then
  echo "the screens differ: virtual PC (-) and DOSBox (+)"
  exit 1
fi
echo "the same screen on both ($rows rows with text)"
# Files the scenario makes, named in SAME_FILES (paths below the drive), are
# compared byte for byte.
for f in ${SAME_FILES:-}; do
  cmp "$work/virtual-drive/$f" "$work/real-drive/$f" || { echo "$f differs"; exit 1; }
  echo "the same $f on both"
done
