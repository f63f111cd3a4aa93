#!/usr/bin/env bash
# A batch file of several QM_SET lines runs through with one `run`: a loader
# that empties the keyboard buffer and goes on working is not idle.
# Usage: batch_loaders.sh QMPC QMFILE DRIVE_FOLDER
set -eu
qmpc=$1
qmfile=$2
drive=$3
echo idle | "$qmpc" --script - --drive "$drive" --fresh --clock 2026-12-25T13:55
printf '%s\n' 'settings file, 184 bytes' 'filter list: absent' 'lock hot key: absent' 'mouse: absent' \
  'after-login keys: absent' 'macro keys: absent' 'reassignments: absent' \
  'menu block A: not set' 'menu block B: not set' >"$drive/../loaders.txt"
"$qmfile" build "$drive/../loaders.txt" "$drive/QM/NONE.EDA"
"$qmpc" --script - --drive "$drive" --clock 2026-12-25T13:55 <<'SCRIPT'
run QM_DOS
run ECHO @ECHO OFF>SETS.BAT
run ECHO QM_SET C:\QM\NONE.EDA>>SETS.BAT
run ECHO QM_SET C:\QM\NONE.EDA>>SETS.BAT
run ECHO QM_SET C:\QM\NONE.EDA>>SETS.BAT
run ECHO QM_SET C:\QM\NONE.EDA>>SETS.BAT
run ECHO ECHO all four loaded>>SETS.BAT
run CLS
run SETS
expect errorlevel 0
expect screen all four loaded
SCRIPT
echo "batch of loaders: ok"
