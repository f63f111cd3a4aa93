#!/usr/bin/env bash
# A whole login with the system's own tools: qmpc makes the drive, qmfile
# adds a user (password on standard input), and in qmpc QM_DOS installs the
# controller, QM_BYE locks the keyboard and the user logs in again. A wrong
# password keeps it locked; the right one unlocks it, and as the user's
# settings file is missing, the controller records an error for QM_ERROR.
# Usage: login_user.sh QMPC QMFILE DRIVE_FOLDER
set -eu
qmpc=$1
qmfile=$2
drive=$3

echo idle | "$qmpc" --script - --drive "$drive" --fresh
printf 'Geheim1\n' | "$qmfile" adduser "$drive/QM/@QM\$USER.DAT" ANNA 'C:\QM\ANNA.EDA'

"$qmpc" --script - --drive "$drive" <<'SCRIPT'
run QM_DOS
expect errorlevel 0
run CLS
run QM_BYE
expect errorlevel 0
key x
idle
expect screen " User name : "
type ANNA
key Enter
type geheim1
key Enter
idle
expect noscreen geheim1
expect screen " Wrong password!"
key Space
idle
expect noscreen C:\>x
# Still locked: the next key asks again.
key x
idle
expect screen " User name : "
type ANNA
key Enter
type Geheim1
key Enter
idle
expect noscreen " User name : "
expect noscreen Geheim1
run ECHO unlocked
expect noscreen " User name : "
expect screen "C:\>ECHO unlocked"
run QM_ERROR
expect screen QM_ERROR: last error =
SCRIPT
