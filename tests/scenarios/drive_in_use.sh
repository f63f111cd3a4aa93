#!/usr/bin/env bash
# A second qmpc on a drive that one is running on refuses with a sentence
# and writes nothing; once the first has ended, the drive is free again.
# Usage: drive_in_use.sh QMPC DRIVE_FOLDER
set -u
qmpc=$1
drive=$2
work=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$work"' EXIT
mkfifo "$work/script"
# The first qmpc reads its script from the pipe, so it runs until the pipe closes.
"$qmpc" --script - --drive "$drive" --fresh --clock 2026-12-25T13:55 <"$work/script" >"$work/first.out" 2>&1 &
first=$!
exec 3>"$work/script"
echo status >&3
# Its script runs once it holds the drive; wait for its first answer.
for _ in $(seq 1 400); do grep -q 'controller:' "$work/first.out" 2>/dev/null && break; sleep 0.05; done
out=$(echo idle | "$qmpc" --script - --drive "$drive" --clock 2026-12-25T13:55 2>&1)
rc=$?
[ "$rc" = 2 ] || { echo "FAILED: the second qmpc ended with $rc: $out"; exit 1; }
case "$out" in
  *"another qmpc is running on $drive"*) ;;
  *) echo "FAILED: the second qmpc said: $out"; exit 1 ;;
esac
out=$(echo idle | "$qmpc" --script - --drive "$drive" --fresh --clock 2026-12-25T13:55 2>&1)
[ $? = 2 ] || { echo "FAILED: --fresh went ahead on a drive in use: $out"; exit 1; }
[ -e "$drive/COMMAND.COM" ] || { echo "FAILED: --fresh emptied a drive in use"; exit 1; }
exec 3>&-
wait "$first" || { echo "FAILED: the first qmpc failed: $(cat "$work/first.out")"; exit 1; }
echo idle | "$qmpc" --script - --drive "$drive" --clock 2026-12-25T13:55 || { echo "FAILED: the drive stayed taken"; exit 1; }
echo "drive in use: ok"
