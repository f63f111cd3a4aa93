#!/usr/bin/env bash
# Writes a settings file with full lists: 300 locked keys, 139 reassignments
# of 7 key words (room for one more), 139 keys after a login, and the hot key.
# Usage: full_settings.sh QMFILE OUT.EDA
set -eu
qmfile=$1 out=$2
text=$(mktemp)
trap 'rm -f "$text"' EXIT
{
  echo "settings file"
  echo "filter list: replace (mode 1), 300 entries"
  for i in $(seq 0 299); do printf '    %02Xh  %04Xh\n' $((0x10 + i % 40)) $((0x7000 | i / 40)); done
  echo "lock hot key: 26h  7820h"
  echo "mouse: 0"
  echo "after-login keys: replace (mode 1), 139 key words, held-back tail 0"
  for i in $(seq 1 139); do printf '    1E61h\n'; done
  echo "macro keys: absent"
  echo "reassignments: replace (mode 1)"
  for i in $(seq 0 138); do
    printf '  %02Xh  %04Xh (x): 7 key words\n' $((0x10 + i % 40)) $((0x7000 | i / 40))
    echo "    1E61h  3062h  2E63h  2064h  1265h  2166h  2267h"
  done
  echo "    end of list after 139 records"
  echo "menu block A: not set"
  echo "menu block B: not set"
} > "$text"
"$qmfile" build "$text" "$out" >/dev/null
