#!/usr/bin/env bash
# Makes the settings and macro files of settings.qms on the virtual PC
# and puts them into C:\QM of DRIVE. Usage: settings.sh QMPC DRIVE
set -eu
qmpc=$1 drive=$2
scratch="$drive.settings"
"$qmpc" --script "$(dirname "$0")/settings.qms" --drive "$scratch" --fresh >/dev/null
cp "$scratch/QM/MY.EDA" "$scratch/QM/M.DAT" "$drive/QM/"
