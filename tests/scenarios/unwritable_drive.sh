#!/usr/bin/env bash
# A drive folder qmpc cannot write to is refused with a sentence that says so,
# before the PC starts (not as a shell that could not be started). As root,
# which writes anywhere, qmpc runs as nobody to see the refusal.
# Usage: unwritable_drive.sh QMPC
set -u
qmpc=$1
work=$(mktemp -d)  # under /tmp, which every user can reach
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
mkdir "$work/drive"
chmod 0555 "$work/drive"
chmod 0755 "$work"
as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "setpriv is missing: skipped"; exit 77; }
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  "${as_user[@]}" test -x "$qmpc" || { echo "nobody cannot run $qmpc here: skipped"; exit 77; }
fi
out=$(echo idle | "${as_user[@]}" "$qmpc" --script - --drive "$work/drive" --clock 2026-12-25T13:55 2>&1)
rc=$?
[ "$rc" = 2 ] || { echo "FAILED: exit $rc, not 2: $out"; exit 1; }
case "$out" in
  *"the drive folder $work/drive is not writable"*) echo "unwritable drive: ok" ;;
  *) echo "FAILED: the message does not say the folder is not writable: $out"; exit 1 ;;
esac
