#!/usr/bin/env bash
# A user file that cannot be written, on either PC: read-only for DOSBox
# (the host's permissions; immutable too when run as root, whom permissions
# do not stop) and in the virtual PC's attribute list. Usage:
# readonly.sh QMFILE DRIVE; readonly.sh --undo DRIVE makes it writable again.
set -u
if [ "$1" = --undo ]; then
  [ -e "$2/QM/@QM\$USER.DAT" ] || exit 0
  chattr -i "$2/QM/@QM\$USER.DAT" 2>/dev/null
  chmod u+w "$2/QM/@QM\$USER.DAT"
  exit 0
fi
qmfile=$1 drive=$2
printf 'Geheim2\n' | "$qmfile" adduser "$drive/QM/@QM\$USER.DAT" BERT >/dev/null || exit 1
chmod a-w "$drive/QM/@QM\$USER.DAT" || exit 1
[ "$(id -u)" -ne 0 ] || chattr +i "$drive/QM/@QM\$USER.DAT" || exit 1
printf '@QM$USER.DAT 21\n' > "$drive/QM/.qmattr"
