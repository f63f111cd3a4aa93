#!/usr/bin/env bash
# Makes the settings file MY.EDA (tests/realdos/setup/settings.qms) and the
# macro file HELLO.MAC (macro.qms) on the virtual PC and puts them into C:\QM
# of DRIVE. Usage: files.sh QMPC DRIVE
set -eu
qmpc=$1 drive=$2
here=$(dirname "$0")
scratch="$drive.files"
"$qmpc" --script "$here/../../realdos/setup/settings.qms" --drive "$scratch" --fresh >/dev/null
"$qmpc" --script "$here/macro.qms" --drive "$scratch" >/dev/null
cp "$scratch/QM/MY.EDA" "$scratch/QM/HELLO.MAC" "$drive/QM/"
