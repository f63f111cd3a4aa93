#!/usr/bin/env bash
# QM_DIALO on little memory (EATMEM leaves what gives it a heap of about
# 27 KB, reckoned from a first run's figures): the 300 locked keys of a full
# settings file do not fit, and the kit's own message says so; the program goes on (a user is added, Alt+X
# ends it with 0), the settings file is unchanged, and the heap figures show
# no failed allocation.
# Usage: lowmem.sh QMDOSBOX QMFILE EATMEM.EXE WORK_FOLDER
set -eu
qmdosbox=$1 qmfile=$2 eatmem=$3 work=$4
drive="$work/lowmem-drive"
echo idle | "$qmdosbox" --drive "$drive" --fresh --script - >/dev/null
"$(dirname "$0")/../setup/full_settings.sh" "$qmfile" "$drive/QM/FULL.EDA"
cp "$drive/QM/FULL.EDA" "$work/FULL.EDA"
cp "$eatmem" "$drive/EATMEM.EXE"
"$qmdosbox" --drive "$drive" --script - >/dev/null <<'SCRIPT'
run SET QMHEAP=C:\FULL.TXT
run QM_DIALO
idle
expect screen Alt-X Exit  F1 Help
key alt+x
idle
expect file C:\FULL.TXT
SCRIPT
full=$(tr -d '\r' < "$drive/FULL.TXT")
memory=$(echo "$full" | sed -n 's/^memory \([0-9]*\) from the PSP; heap \([0-9]*\) free at start.*/\1/p')
heap=$(echo "$full" | sed -n 's/^memory \([0-9]*\) from the PSP; heap \([0-9]*\) free at start.*/\2/p')
leave=$(( (memory - heap + 27000) / 1024 ))
"$qmdosbox" --drive "$drive" --script - >/dev/null <<SCRIPT
run C:\\EATMEM $leave
expect errorlevel 0
run SET QMHEAP=C:\\LOW.TXT
run QM_DIALO
idle
expect screen Alt-X Exit  F1 Help
$(cat "$(dirname "$0")/../setup/open_full.qms")
key F7
idle
expect screen Not enough memory for this window.
key Enter
idle
expect noscreen Not enough memory for this window.
key F4
idle
expect screen Users
key alt+n
idle
expect screen New user
type ANNA
key Enter
type Geheim1
key Enter
type C:\\QM\\FULL.EDA
key alt+o
idle
expect noscreen New user
key F4
idle
expect screen "ANNA                  C:\\QM\\FULL.EDA"
key Esc
idle
key alt+x
idle
expect noscreen Alt-X Exit
expect errorlevel 0
expect file C:\\LOW.TXT
SCRIPT
cmp "$work/FULL.EDA" "$drive/QM/FULL.EDA" || { echo "the settings file changed"; exit 1; }
line=$(tr -d '\r' < "$drive/LOW.TXT")
echo "on $leave KB (with all of it: $full)"
echo "on little memory: $line"
case $line in *"out of memory"*) echo "an allocation failed past the kit's reserve"; exit 1;; esac
