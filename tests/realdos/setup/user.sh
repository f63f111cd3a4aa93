#!/usr/bin/env bash
# The files of settings.sh, and the user ANNA (password Geheim1) whose
# settings file is C:\QM\MY.EDA, added with qmfile. Usage: user.sh QMPC QMFILE DRIVE
set -eu
qmpc=$1 qmfile=$2 drive=$3
"$(dirname "$0")/settings.sh" "$qmpc" "$drive"
printf 'Geheim1\n' | "$qmfile" adduser "$drive/QM/@QM\$USER.DAT" ANNA 'C:\QM\MY.EDA' >/dev/null
