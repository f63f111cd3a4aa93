#!/usr/bin/env bash
# The release disk and ZIP hold the same files, each byte for byte as built,
# with 8.3 names: INSTALL, README.TXT, every program of the real build's
# program folder and the data files. The image is a 1.44 MB FAT12 floppy;
# README.TXT is DOS text within 80 columns.
# Usage: contents.sh IMAGE ZIP PROGRAM_FOLDER INSTALL.EXE README.TXT DATA_FILE...
set -eu
image=$1 zip=$2 programs=$3 installer=$4 readme=$5
shift 5
export MTOOLS_SKIP_CHECK=1
fail() { echo "FAILED: $*"; exit 1; }

declare -A built=([INSTALL.EXE]=$installer [README.TXT]=$readme)
for f in "$programs"/*.EXE "$programs"/*.DLL "$@"; do
  [ -e "$f" ] || continue
  name=$(basename "$f")
  case "$name" in TVDEMO.*) continue ;; esac
  built[$name]=$f
done
for name in INSTALL.EXE README.TXT QM_TSR.EXE QM_DOS.EXE SHUT_QM.EXE QM_DIA.EXE QM_SET.EXE QM_MAKRO.EXE \
            QM_BYE.EXE QM_ERROR.EXE QM_INFO.EXE TASTLERN.EXE '@QM$OUT1.DAT' CODE.DAT QM_HELP.HLP; do
  [ -n "${built[$name]:-}" ] || fail "the build has no $name"
done

[ "$(stat -c %s "$image")" = 1474560 ] || fail "$image is not 1474560 bytes"
[ "$(dd if="$image" bs=1 skip=54 count=8 status=none)" = "FAT12   " ] || fail "$image is not FAT12"
on_disk=$(mdir -b -i "$image" ::/ | sed 's|^::/||' | sort)
in_zip=$(zipinfo -1 "$zip" | sort)
expected=$(printf '%s\n' "${!built[@]}" | sort)
[ "$on_disk" = "$expected" ] || fail "the image holds other files:"$'\n'"$(diff <(echo "$expected") <(echo "$on_disk"))"
[ "$in_zip" = "$expected" ] || fail "the ZIP holds other files:"$'\n'"$(diff <(echo "$expected") <(echo "$in_zip"))"
for name in $expected; do
  [[ $name =~ ^[A-Z0-9_\$@#-]{1,8}(\.[A-Z0-9_\$@#-]{1,3})?$ ]] || fail "$name is not an 8.3 name"
  mcopy -n -i "$image" "::/$name" - | cmp -s - "${built[$name]}" || fail "$name on the image is not the built file"
  unzip -p "$zip" "$name" | cmp -s - "${built[$name]}" || fail "$name in the ZIP is not the built file"
done

lf=$(tr -cd '\n' < "$readme" | wc -c) crlf=$(grep -c $'\r$' "$readme" || true)
[ "$lf" -gt 0 ] && [ "$lf" = "$crlf" ] || fail "README.TXT: $crlf of $lf lines end with CR LF"
wide=$(tr -d '\r' < "$readme" | awk 'length($0) > 80 { print NR": "length($0) }')
[ -z "$wide" ] || fail "README.TXT has lines over 80 columns: $wide"
LC_ALL=C grep -q '[^[:print:][:space:]]' "$readme" && fail "README.TXT has control characters"
echo "the image and the ZIP: the same ${#built[@]} files as built; README.TXT: $lf lines, CR LF, at most 80 columns"
