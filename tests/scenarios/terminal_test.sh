#!/usr/bin/env bash
# Runs qmpc in a real terminal (a tmux pane): the prompt appears, typed text
# is echoed and run, colours show as escape codes, a mouse click reaches the
# PC's mouse, and quit ends qmpc with the terminal restored.
# Usage: terminal_test.sh QMPC DRIVE_FOLDER
set -u
qmpc=$1
drive=$2
command -v tmux >/dev/null || { echo "tmux is missing: skipped"; exit 77; }
session="qmpc-test-$$"
socket="qmpc-test-$$"
t() { tmux -L "$socket" "$@"; }
cleanup() { t kill-server 2>/dev/null; }
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  echo "---- pane:"
  t capture-pane -p -t "$session" 2>/dev/null
  exit 1
}

# Waits until the pane shows the text (a fixed string), at most ten seconds.
wait_for() {
  for _ in $(seq 1 100); do
    t capture-pane -p -t "$session" 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

t -f /dev/null new-session -d -s "$session" -x 100 -y 30 \
  "'$qmpc' --drive '$drive' --fresh; echo qmpc-ended-\$?; sleep 30" || fail "tmux would not start"

wait_for 'C:\>' || fail "no prompt"
t send-keys -t "$session" -l 'ECHO Hello from tmux'
wait_for 'C:\>ECHO Hello from tmux' || fail "typed text not echoed"
# The terminal's cursor stands where the BIOS put it: after the typed text.
cursor_at() {
  for _ in $(seq 1 50); do
    [ "$(t display -p -t "$session" '#{cursor_x},#{cursor_y}')" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
cursor_at "24,0" || fail "cursor not after the typed text"
t send-keys -t "$session" Enter
wait_for_line() {
  for _ in $(seq 1 100); do
    t capture-pane -p -t "$session" 2>/dev/null | grep -qxF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
wait_for_line 'Hello from tmux' || fail "the command did not run"

# Colours: the shell's light grey on black (attribute 07h) is drawn with SGR 37 and 40.
styled=$(t capture-pane -p -e -t "$session")
grep -qE $'\e\[([0-9;]*;)?37[;m]' <<<"$styled" || fail "no foreground colour in the pane"
grep -qE $'\e\[([0-9;]*;)?40[;m]' <<<"$styled" || fail "no background colour in the pane"

# A cursor key reaches the PC without disturbing the line.
t send-keys -t "$session" -l 'DIR'
t send-keys -t "$session" Left Right Enter
wait_for 'Directory of C:\' || fail "DIR did not run"

# A program in colour: the demo's menu bar is black on light grey with red
# hot letters, its desktop the code page 437 shade drawn as Unicode in blue.
t send-keys -t "$session" -l 'TVDEMO'
t send-keys -t "$session" Enter
wait_for 'Alt-X Exit' || fail "TVDEMO did not start"
styled=$(t capture-pane -p -e -t "$session")
grep -qE $'\e\[([0-9;]*;)?47[;m]' <<<"$styled" || fail "no light grey background in the pane"
grep -qE $'\e\[([0-9;]*;)?31[;m]F' <<<"$styled" || fail "no red hot letter in the menu bar"
grep -qE $'\e\[([0-9;]*;)?34[;m]\xe2\x96\x91' <<<"$styled" || fail "no blue shaded desktop"
# A click of the terminal's mouse on the menu bar opens the menu there.
t send-keys -t "$session" -l $'\e[<0;4;1M'
t send-keys -t "$session" -l $'\e[<0;4;1m'
wait_for 'Dialog...' || fail "a mouse click did not open the menu"
t send-keys -t "$session" Escape
for _ in $(seq 1 100); do
  t capture-pane -p -t "$session" | grep -qF 'Dialog...' || break
  sleep 0.1
done
# Alt+X, sent with the terminal's Meta prefix, ends it.
t send-keys -t "$session" M-x
for _ in $(seq 1 100); do
  t capture-pane -p -t "$session" | grep -qF 'Alt-X Exit' || break
  sleep 0.1
done
t capture-pane -p -t "$session" | grep -qF 'Alt-X Exit' && fail "Alt+X did not end TVDEMO"
wait_for 'C:\>' || fail "no prompt after TVDEMO"

# Opens the command line (Ctrl+]) and gives it a command.
command_line() {
  t send-keys -t "$session" C-]
  wait_for 'qmpc>' || fail "no command line for $1"
  t send-keys -t "$session" -l "$1"
  t send-keys -t "$session" Enter
}

# The command line sends keys a terminal cannot: both Shift keys at once.
command_line 'lshift+rshift'
wait_for 'ok: lshift+rshift' || fail "the chord was not sent"
# Tab on the empty command line is the short way to the same chord.
t send-keys -t "$session" C-]
wait_for 'qmpc>' || fail "no command line for Tab"
t send-keys -t "$session" Tab
wait_for 'ok: lshift+rshift' || fail "Tab did not send both Shift keys"

# Ctrl+C at the prompt gives the line up and shows a new prompt.
t send-keys -t "$session" -l 'ECHO never'
t send-keys -t "$session" C-c
wait_for 'C:\>ECHO never^C' || fail "no ^C"
t send-keys -t "$session" Enter
sleep 0.3
t capture-pane -p -t "$session" | grep -qxF 'never' && fail "the line given up with Ctrl+C ran"

# The keypad in application mode: the PC starts with NumLock on, so its keys
# type digits and operators, and its Enter ends the line.
t send-keys -t "$session" -l 'ECHO '
t send-keys -t "$session" KP1 KP2 KP* KP- KP+ KP/ KP. KP0 KPEnter
wait_for_line '12*-+/.0' || fail "the keypad did not type"

# At exactly 80x25 the command line's reply stays on the last row.
t resize-window -t "$session" -x 80 -y 25
command_line 'help'
wait_for 'quit | KEYS' || fail "no help at 80x25"
sleep 0.5
t capture-pane -p -t "$session" | grep -qF 'quit | KEYS' || fail "the reply was overwritten at 80x25"
t send-keys -t "$session" -l 'CLS'
t send-keys -t "$session" Enter
wait_for 'C:\>' || fail "no prompt after CLS"

# Smaller terminals: the PC's last row on the terminal's last row, the rows
# around the cursor above it, and a notice of the size needed (not at 80x24,
# where only the top row goes), never rows over rows; a larger terminal shows
# all again.
for size in 80x24 70x20; do
  t resize-window -t "$session" -x "${size%x*}" -y "${size#*x}"
  if [ "$size" = 70x20 ]; then
    wait_for "Needs 80x25 (terminal is $size)" || fail "no notice at $size"
  fi
  # Enough lines to fill the screen, so that the prompt is on the PC's last row.
  for n in $(seq 1 12); do
    t send-keys -t "$session" -l "ECHO line $n"
    t send-keys -t "$session" Enter
  done
  t send-keys -t "$session" -l "ECHO at $size"
  t send-keys -t "$session" Enter
  wait_for_line "at $size" || fail "the command's output not in view at $size"
  for _ in $(seq 1 50); do
    [ "$(t capture-pane -p -t "$session" | tail -n 1)" = 'C:\>' ] && break
    sleep 0.1
  done
  [ "$(t capture-pane -p -t "$session" | tail -n 1)" = 'C:\>' ] || fail "the PC's last row is not the terminal's last at $size"
done
t capture-pane -p -t "$session" | grep -qF 'Needs 80x25' || fail "no notice at 70x20"
t resize-window -t "$session" -x 100 -y 30
wait_for_line 'at 70x20' || fail "no screen after the resize"
sleep 0.3
t capture-pane -p -t "$session" | grep -qF 'Needs 80x25' && fail "the notice stayed after the resize"
[ "$(t capture-pane -p -t "$session" | sed -n 25p)" = 'C:\>' ] || fail "the whole screen is not back"

# A screenshot from the command line, and the controller's status shown.
shot="$drive.png"
rm -f "$shot"
command_line "screenshot $shot"
wait_for "ok: screenshot" || fail "no reply to screenshot"
[ -s "$shot" ] || fail "no screenshot written"
rm -f "$shot"
command_line 'status'
wait_for 'controller: not resident' || fail "no status"

# It also takes quit; the terminal comes back.
command_line 'quit'
wait_for 'qmpc-ended-0' || fail "quit did not end qmpc"
t capture-pane -p -t "$session" | grep -qF 'Directory of' && fail "the alternate screen was not left"
echo "qmpc in tmux: ok"
exit 0
