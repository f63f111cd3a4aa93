#!/usr/bin/env bash
# qmpc's status and errorlevel commands print what the resident controller
# holds and the shell's ERRORLEVEL to standard output in script mode: not
# resident, resident and free, locked by QM_BYE, and the user after a login
# (whose settings file is missing: the controller's last error says so), and
# the lock hot key a settings file sets, by its key name.
# Usage: status.sh QMPC QMFILE DRIVE_FOLDER
set -u
qmpc=$1
qmfile=$2
drive=$3
echo idle | "$qmpc" --script - --drive "$drive" --fresh --clock 2026-12-25T13:55 || exit 1
# Installed before the first user exists, the controller never locks, and says so.
nouser=$(printf '%s\n' 'run QM_DOS' status 'run SHUT_QM' | "$qmpc" --script - --drive "$drive" --clock 2026-12-25T13:55 | head -n 1)
[ "$nouser" = "controller: resident, free; locking off: no user file when installed" ] ||
  { echo "FAILED: with no user file status printed: $nouser"; exit 1; }
printf 'Geheim1\n' | "$qmfile" adduser "$drive/QM/@QM\$USER.DAT" ANNA >/dev/null || exit 1
printf '%s\n' 'settings file, 188 bytes' 'filter list: absent' 'lock hot key: 26h L  7820h' 'mouse: absent' \
  'after-login keys: absent' 'macro keys: absent' 'reassignments: absent' \
  'menu block A: not set' 'menu block B: not set' >"$drive/../hotkey.txt"
"$qmfile" build "$drive/../hotkey.txt" "$drive/QM/HOT.EDA" || exit 1
out=$("$qmpc" --drive "$drive" --clock 2026-12-25T13:55 --script - <<'SCRIPT'
status
run QM_DOS
status
run QM_BYE
status
key x
idle
type ANNA
key Enter
type Geheim1
key Enter
idle
status
run QM_SET C:\QM\HOT.EDA
status
run QM_INFO >NUL
errorlevel
SCRIPT
) || { echo "the script failed"; exit 1; }
tables='tables: filter 0/300, reassignment 0/140, macro 0/1024, after-login 0/140
lock hot key: none'
expected="controller: not resident
controller: resident, free
user: nobody logged in
$tables
last error: 0
controller: resident, locked
user: nobody logged in
$tables
last error: 0
controller: resident, free
user: ANNA
$tables
last error: 1080
controller: resident, free
user: ANNA
tables: filter 0/300, reassignment 0/140, macro 0/1024, after-login 0/140
lock hot key: left Ctrl+L
last error: 1080
errorlevel 0"
if [ "$out" != "$expected" ]; then
  echo "FAILED: status printed:"
  echo "$out"
  exit 1
fi
# Files the virtual PC writes (the user file among them) are the owner's only.
echo 'run ECHO x>C:\QM\WRITTEN.DAT' | "$qmpc" --script - --drive "$drive" --clock 2026-12-25T13:55 || exit 1
[ "$(stat -c %a "$drive/QM/WRITTEN.DAT")" = 600 ] || { echo "FAILED: a file written in qmpc is not owner-only"; exit 1; }
[ "$(stat -c %a "$drive/QM/@QM\$USER.DAT")" = 600 ] || { echo "FAILED: the user file is not owner-only"; exit 1; }
echo "status: ok"
