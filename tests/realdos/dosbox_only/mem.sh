#!/usr/bin/env bash
# DOSBox's MEM before QM_DOS installs the controller, while it is resident,
# and after SHUT_QM removes it: the first and last are the same, the middle
# one is not. The same for QM_TSR started at the prompt.
# Usage: mem.sh QMDOSBOX WORK_FOLDER
set -eu
qmdosbox=$1 work=$2
drive="$work/mem-drive"
"$qmdosbox" --drive "$drive" --fresh --script - >/dev/null <<'SCRIPT'
run MEM > C:\BEFORE.TXT
run QM_DOS
expect errorlevel 0
run MEM > C:\DOS.TXT
run SHUT_QM
expect errorlevel 0
run MEM > C:\AFTER1.TXT
run QM_TSR @s C:\QM\@QM$USER.DAT C:\QM\@QM$OUT1.DAT
expect errorlevel 0
run MEM > C:\TSR.TXT
run SHUT_QM
run SHUT_QM
expect screen SHUT_QM: Quillomark is not resident.
run MEM > C:\AFTER2.TXT
expect file C:\AFTER2.TXT
SCRIPT
free() { grep -o '[0-9]* Kb free conventional' "$drive/$1"; }
for f in BEFORE DOS AFTER1 TSR AFTER2; do echo "$f: $(free $f.TXT)"; done
[ "$(free BEFORE.TXT)" = "$(free AFTER1.TXT)" ] && [ "$(free BEFORE.TXT)" = "$(free AFTER2.TXT)" ] ||
  { echo "MEM does not come back to the figure before"; exit 1; }
[ "$(free BEFORE.TXT)" != "$(free DOS.TXT)" ] && [ "$(free BEFORE.TXT)" != "$(free TSR.TXT)" ] ||
  { echo "the resident controller takes no memory"; exit 1; }
