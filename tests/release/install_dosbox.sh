#!/usr/bin/env bash
# The release disk in DOSBox: the image as A:, a bare C: with no system.
#  1. A fresh install; AUTOEXEC.BAT stays as it is after "no".
#  2. QM_DOS, QM_SET, QM_BYE and a login from the installed folder.
#  3. An upgrade over that installation keeps the user file, the settings and
#     the code table byte for byte and says so; AUTOEXEC.BAT changes after
#     "yes", with the old one as AUTOEXEC.BAK, and starts the controller.
#  4. INSTALL a second time changes nothing.
#  5. A full target disk (B:): the message names the file, no program is
#     left half-copied, and INSTALL.$$$ is gone.
# Usage: install_dosbox.sh QMDOSBOX QMPC QMFILE IMAGE WORK
set -eu
qmdosbox=$1 qmpc=$2 qmfile=$3 image=$4 work=$5
here=$(cd "$(dirname "$0")" && pwd)
export MTOOLS_SKIP_CHECK=1
fail() { echo "FAILED: $*"; exit 1; }
rm -rf "$work"
mkdir -p "$work/c"
c="$work/c"
dosbox() {  # dosbox NAME [qmdosbox options]: the scenario on standard input
  local name=$1
  shift
  "$qmdosbox" --drive "$c" --floppy "$image" "$@" --script - > "$work/$name.out" 2>&1 ||
    { cat "$work/$name.out"; fail "scenario $name"; }
  echo "ok: $name"
}
same_as_disk() {  # same_as_disk FOLDER NAME: the file is the disk's, byte for byte
  mcopy -n -i "$image" "::/$2" - | cmp -s - "$1/$2"
}

printf '@ECHO OFF\r\nREM the user'"'"'s own start-up\r\n' > "$c/AUTOEXEC.BAT"
cp "$c/AUTOEXEC.BAT" "$work/AUTOEXEC.OLD"

dosbox fresh <<'SCRIPT'
run A:\INSTALL
expect screen "Add QM_DOS to C:\AUTOEXEC.BAT (the old one is kept as AUTOEXEC.BAK)? (Y/N)"
key n
expect screen "INSTALL: C:\AUTOEXEC.BAT left as it was."
expect screen "INSTALL: done."
expect errorlevel 0
expect file C:\QM\QM_TSR.EXE
expect nofile C:\QM\INSTALL.$$$
expect nofile C:\QM\INSTALL.EXE
SCRIPT
for name in $(mdir -b -i "$image" ::/ | sed 's|^::/||'); do
  [ "$name" = INSTALL.EXE ] && continue
  same_as_disk "$c/QM" "$name" || fail "C:\\QM\\$name is not the disk's"
done
cmp -s "$c/AUTOEXEC.BAT" "$work/AUTOEXEC.OLD" || fail "AUTOEXEC.BAT changed after no"
[ ! -e "$c/AUTOEXEC.BAK" ] || fail "AUTOEXEC.BAK made after no"

# A user ANNA (password Geheim1) with the settings file MY.EDA (z locked, x
# types "hello"), made on the virtual PC.
mkdir -p "$work/settings-drive/QM"
"$here/../realdos/setup/settings.sh" "$qmpc" "$work/settings-drive"
cp "$work/settings-drive/QM/MY.EDA" "$c/QM/"
printf 'Geheim1\n' | "$qmfile" adduser "$c/QM/@QM\$USER.DAT" ANNA 'C:\QM\MY.EDA' >/dev/null

dosbox tour <<'SCRIPT'
run CD \QM
run QM_DOS
expect errorlevel 0
run QM_SET MY.EDA
expect errorlevel 0
expect file C:\QM\@QM$ADAT.DAT
run CLS
run ECHO azxb
expect screen "C:\QM>ECHO ahellob"
run QM_SET NONE.EDA
expect errorlevel 1
run CLS
run QM_BYE
expect errorlevel 0
key y
idle
expect screen " User name : →"
type ANNA
key Enter
type Geheim1
key Enter
idle
expect noscreen " User name : "
run ECHO azxb
expect screen "C:\QM>ECHO ahellob"
run SHUT_QM
expect errorlevel 0
SCRIPT

# What the user has now stays byte for byte through the upgrade.
printf 'a code table of my own' > "$c/QM/CODE.DAT"
printf 'old program' > "$c/QM/QM_INFO.EXE"
kept=(@QM\$USER.DAT @QM\$ADAT.DAT MY.EDA CODE.DAT)
mkdir -p "$work/before"
for f in "${kept[@]}"; do cp "$c/QM/$f" "$work/before/"; done

dosbox upgrade <<'SCRIPT'
run A:\INSTALL
expect screen "INSTALL: kept your files:"
expect screen " @QM$USER.DAT"
expect screen " @QM$ADAT.DAT"
expect screen " MY.EDA"
expect screen " CODE.DAT"
expect screen "(Y/N)"
key y
expect screen "INSTALL: C:\AUTOEXEC.BAT now starts QM_DOS."
expect screen "INSTALL: the old one is C:\AUTOEXEC.BAK."
expect errorlevel 0
run CLS
run C:\AUTOEXEC.BAT
run CD \
run QM_DOS
expect screen "QM_DOS: Quillomark is resident already."
SCRIPT
for f in "${kept[@]}"; do cmp -s "$c/QM/$f" "$work/before/$f" || fail "the upgrade changed $f"; done
same_as_disk "$c/QM" QM_INFO.EXE || fail "the upgrade kept the old QM_INFO.EXE"
cmp -s "$c/AUTOEXEC.BAK" "$work/AUTOEXEC.OLD" || fail "AUTOEXEC.BAK is not the old AUTOEXEC.BAT"
expected=$(cat "$work/AUTOEXEC.OLD"; printf 'PATH %%PATH%%;C:\\QM\r\nC:\\QM\\QM_DOS\r\n')
[ "$(cat "$c/AUTOEXEC.BAT")" = "$expected" ] || fail "AUTOEXEC.BAT: $(cat -A "$c/AUTOEXEC.BAT")"
cp "$c/AUTOEXEC.BAT" "$work/AUTOEXEC.NEW"

dosbox twice <<'SCRIPT'
run A:\INSTALL /Y
expect screen "INSTALL: C:\AUTOEXEC.BAT starts QM_DOS already."
expect screen "INSTALL: done."
expect errorlevel 0
SCRIPT
cmp -s "$c/AUTOEXEC.BAT" "$work/AUTOEXEC.NEW" || fail "the second INSTALL changed AUTOEXEC.BAT"
cmp -s "$c/AUTOEXEC.BAK" "$work/AUTOEXEC.OLD" || fail "the second INSTALL changed AUTOEXEC.BAK"
for f in "${kept[@]}"; do cmp -s "$c/QM/$f" "$work/before/$f" || fail "the second INSTALL changed $f"; done

# B: a folder that DOSBox says has 30 KB free however much is written, too
# little for QM_DIALO.EXE, the largest program and the first too large
# (DOSBox 0.74 breaks the FAT of a floppy image that fills up, so a real full
# image cannot be used). An old configuration program is there.
b="$work/b"
mkdir -p "$b/QM"
printf 'old configuration program' > "$b/QM/QM_DIALO.EXE"
dosbox full --drive-b "$b" --free-b 30 <<'SCRIPT'
run A:\INSTALL B:\QM /N
expect screen "INSTALL: B:\QM\QM_DIALO.EXE cannot be written: the disk is full."
expect errorlevel 5
SCRIPT
[ "$(cat "$b/QM/QM_DIALO.EXE")" = "old configuration program" ] || fail "the old configuration program was not kept whole"
[ ! -e "$b/QM/INSTALL.\$\$\$" ] || fail "INSTALL.\$\$\$ stays on the full disk"
whole=0
for f in "$b"/QM/*; do
  name=$(basename "$f")
  [ "$name" = QM_DIALO.EXE ] && continue
  same_as_disk "$b/QM" "$name" || fail "B:\\QM\\$name is half-copied"
  whole=$((whole + 1))
done
[ $whole -gt 0 ] || fail "nothing was copied before the disk was full"
echo "the full disk: the message names QM_DIALO.EXE, the old one is whole, $whole files copied whole"
