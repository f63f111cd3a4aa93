#!/usr/bin/env bash
# Makes the files of lock.qms on the virtual PC and puts them into C:\QM of
# DRIVE. Usage: lock.sh QMPC DRIVE
set -eu
qmpc=$1 drive=$2
scratch="$drive.lock"
"$qmpc" --script "$(dirname "$0")/lock.qms" --drive "$scratch" --fresh >/dev/null
cp "$scratch/QM/ANNA.EDA" "$scratch/QM/@QM\$USER.DAT" "$drive/QM/"
