#!/usr/bin/env bash
# cmake --install puts the programs, the manual pages and the data files where
# the installed qmpc finds them: a fresh drive gets the system's data files.
# Usage: install_test.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
rm -rf "$work"
cmake --install "$build" --prefix "$work/usr" >/dev/null
for f in bin/qmpc bin/qmfile share/man/man1/qmpc.1 share/man/man1/qmfile.1 share/man/man1/qm_set.1 \
         share/man/man1/qmw_set.1; do
  [ -e "$work/usr/$f" ] || { echo "FAILED: $f not installed"; exit 1; }
done
grep -qF "$work/usr/share/quillomark/data" "$work/usr/share/man/man1/qmpc.1" ||
  { echo "FAILED: qmpc's manual page does not name the installed data folder"; exit 1; }
"$work/usr/bin/qmpc" --version | grep -q '^qmpc ' || { echo "FAILED: no version"; exit 1; }
printf 'expect file C:\\QM\\@QM$OUT1.DAT\nexpect file C:\\DEMO\\TVDEMO.HLP\n' |
  "$work/usr/bin/qmpc" --script - --drive "$work/drive" --fresh --clock 2026-12-25T13:55 ||
  { echo "FAILED: the installed qmpc did not find its data files"; exit 1; }
echo "install: ok"
