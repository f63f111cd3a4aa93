#!/usr/bin/env bash
# Runs a Wine scenario on the real Windows programs (qmwine) and, made into
# a script of the Windows substitute's desktop, on the virtual PC (qmpc): the
# same programs started in the same order, the same exit codes and window
# texts expected on both. Usage:
#   both.sh both|wine QMPC QMWINE SCRIPT WORK_FOLDER [SETUP...]
# SETUP, when given, is a command run with a drive folder added to its words
# (files made on the virtual PC go into its QM folder). `wine` runs only in
# Wine, for what the substitute shows differently (said in the script).
set -u
mode=$1 qmpc=$2 qmwine=$3 script=$4 work=$5
shift 5
setup=("$@")
mkdir -p "$work"
built="$(dirname "$qmwine")/realwin/drive"

# The substitute's script: WIN from the DOS prompt, each `run` typed into the
# launcher's Run line, `expect errorlevel N` as its line "NAME ended: N". A
# scenario whose first program is QM_WIN has WIN start it from WIN.INI, as
# the virtual PC's drive has it; otherwise WIN.INI starts nothing. Lines
# for Wine only ("wine: ...") go, those for the substitute only lose their
# "substitute:".
to_desktop() {
  awk '
    function name(cmd,   w) { w = cmd; sub(/ .*/, "", w); sub(/.*[\\:]/, "", w); sub(/\..*/, "", w); return toupper(w) }
    /^wine:/ { next }
    { sub(/^substitute: */, ""); lines[n++] = $0 }
    END {
      qmwin = 0
      for (i = 0; i < n; i++) if (lines[i] ~ /^run /) { qmwin = name(substr(lines[i], 5)) == "QM_WIN"; break }
      if (!qmwin) print "run ECHO [windows] > C:\\WINDOWS\\WIN.INI"
      print "run WIN"; print "key Tab"
      skipped = 0; pending = 0
      for (i = 0; i < n; i++) {
        l = lines[i]
        # After a program is named, keys still go at once (to move the activation); then idle.
        if (pending && l !~ /^key /) { print "idle"; pending = 0 }
        if (l ~ /^run /) {
          cmd = substr(l, 5); last = name(cmd)
          if (qmwin && !skipped && last == "QM_WIN") { skipped = 1; continue }
          print "type " cmd; print "key Enter"; pending = 1
        } else if (l ~ /^expect errorlevel /) {
          print "expect screen \"" last " ended: " substr(l, 19) "\""
        } else print l
      }
      if (pending) print "idle"
    }' "$script"
}

status=0
if [ "$mode" = both ]; then
  drive="$work/virtual-drive"
  echo idle | "$qmpc" --script - --drive "$drive" --fresh >/dev/null || { echo "no virtual PC drive"; exit 1; }
  [ ${#setup[@]} -eq 0 ] || "${setup[@]}" "$drive" || exit 1
  to_desktop > "$work/virtual.qms"
  if "$qmpc" --script "$work/virtual.qms" --drive "$drive" > "$work/virtual.out" 2>&1; then
    echo "the scenario holds on the Windows substitute"
  else
    echo "the scenario fails on the Windows substitute:"; cat "$work/virtual.out"; status=1
  fi
fi

source="$work/wine-drive"
rm -rf "$source"
mkdir -p "$source"
cp -r "$built/." "$source/"
[ ${#setup[@]} -eq 0 ] || "${setup[@]}" "$source" || exit 1
if "$qmwine" --prefix "$work/prefix" --source "$source" --script "$script" > "$work/wine.out" 2>&1; then
  echo "the scenario holds in Wine"
else
  echo "the scenario fails in Wine:"; cat "$work/wine.out"; status=1
fi
exit $status
