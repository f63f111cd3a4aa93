#!/usr/bin/env bash
# The user ANNA (password Geheim1) whose settings file C:\QM\STORM.EDA locks
# with Ctrl+Alt+L and reassigns b to Enter. Usage: storm.sh QMFILE DRIVE
set -eu
qmfile=$1 drive=$2
printf 'Geheim1\n' | "$qmfile" adduser "$drive/QM/@QM\$USER.DAT" ANNA 'C:\QM\STORM.EDA' >/dev/null
"$qmfile" build "$(dirname "$0")/storm.txt" "$drive/QM/STORM.EDA"
