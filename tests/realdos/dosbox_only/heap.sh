#!/usr/bin/env bash
# QM_DIALO's memory on real DOS: its load size (the EXE's image), and for
# each of its largest dialogs and help topics the most of its heap in use,
# from the figures it writes when QMHEAP names a file. The settings file has
# full lists (setup/full_settings.sh).
# None of them may run out of memory.
# Usage: heap.sh QMDOSBOX QMFILE WORK_FOLDER
set -eu
qmdosbox=$1 qmfile=$2 work=$3
drive="$work/heap-drive"
echo idle | "$qmdosbox" --drive "$drive" --fresh --script - >/dev/null
"$(dirname "$0")/../setup/full_settings.sh" "$qmfile" "$drive/QM/FULL.EDA"
open_full=$(cat "$(dirname "$0")/../setup/open_full.qms")
leave='key alt+x
idle
expect noscreen Alt-X Exit
expect errorlevel 0'
"$qmdosbox" --drive "$drive" --script - >/dev/null <<SCRIPT
run SET QMHEAP=C:\\START.TXT
run QM_DIALO
idle
expect screen Alt-X Exit  F1 Help
$leave
run SET QMHEAP=C:\\FILTER.TXT
run QM_DIALO
$open_full
key F7
idle
expect screen Locked keys
key Esc
idle
expect noscreen Locked keys
$leave
run SET QMHEAP=C:\\REASSIGN.TXT
run QM_DIALO
$open_full
key alt+F7
idle
expect screen Reassigned keys:
key Tab
key Tab
key Tab
key Tab
key Enter
idle
expect screen New reassignment
key lshift+rshift
key Esc
idle
expect noscreen New reassignment
key Esc
idle
expect noscreen Reassigned keys:
$leave
run SET QMHEAP=C:\\LOCK.TXT
run QM_DIALO
$open_full
key F9
idle
expect screen Keyboard lock
key lshift+rshift
key Esc
idle
expect noscreen Keyboard lock
$leave
run SET QMHEAP=C:\\HELP.TXT
run QM_DIALO
idle
key F1
idle
expect screen Choose a menu with F10
key Enter
idle
expect screen Working with the program
key Esc
idle
expect noscreen Working with the program
$leave
SCRIPT
exe="$drive/QM/QM_DIALO.EXE"
bytes=$(stat -c %s "$exe")
echo "QM_DIALO.EXE: $bytes bytes, $((bytes - 32)) of them the image DOS loads (code segments and data)"
status=0
for f in START FILTER REASSIGN LOCK HELP; do
  line=$(tr -d '\r' < "$drive/$f.TXT")
  case $f in
    START) what="started and left";;
    FILTER) what="300 locked keys";;
    REASSIGN) what="139 reassignments and a new one";;
    LOCK) what="keyboard lock, 139 keys after a login";;
    HELP) what="help, its two largest topics";;
  esac
  echo "$what: $line"
  case $line in *"out of memory"*) status=1;; esac
done
[ $status -eq 0 ] || echo "QM_DIALO ran out of memory"
exit $status
