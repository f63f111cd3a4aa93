#!/usr/bin/env bash
# FARCALL, a test program spread over three code segments, runs its checks
# of calls across segments in DOSBox: every one passes, exit code 0.
# Usage: farcall.sh QMDOSBOX FARCALL.EXE WORK_FOLDER
set -eu
qmdosbox=$1 exe=$2 work=$3
drive="$work/farcall-drive"
echo idle | "$qmdosbox" --drive "$drive" --fresh --script - >/dev/null
cp "$exe" "$drive/FARCALL.EXE"
"$qmdosbox" --drive "$drive" --script - <<'SCRIPT' | grep -v '^ *$'
run CLS
run FARCALL
expect screen farcall: 13 of 13 ok
expect errorlevel 0
screen
SCRIPT
