#!/usr/bin/env bash
# --open of a TIFF file of many pages that breaks off after its first: the page before
# the break is opened and the break is told.
#   open_broken_tiff.sh EDITOR CONVERTER WORK
set -u
editor=$1 converter=$2 work=$3
fail() { echo "open broken tiff: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/tmp" "$work/state"
cd "$work" || exit 1
printf 'P1\n8 8\n%s\n' "$(printf '1%.0s' $(seq 64))" >black.pbm
printf 'P1\n8 8\n%s\n' "$(printf '0%.0s' $(seq 64))" >white.pbm
"$converter" --format g4 black.pbm a.tif && "$converter" --format g4 white.pbm b.tif && tiffcp a.tif b.tif two.tif ||
  fail "cannot make the file"
second=$(tiffdump two.tif | sed -n 's/^Directory 1: offset \([0-9]*\).*/\1/p')
[ -n "$second" ] || fail "no second directory"
head -c $((second + 2)) two.tif >cut.tif
TMPDIR="$work/tmp" XDG_STATE_HOME="$work/state" "$editor" --headless --open cut.tif 2>err.txt >/dev/null ||
  fail "the editor ended with $?: $(cat err.txt)"
grep -qx "tessaron: page 2 of cut.tif: broken directory; 1 page read" err.txt || fail "the break is not told: $(cat err.txt)"
grep -q "D: holds CUT.TIF (from cut.tif)" err.txt || fail "the first page is not opened: $(cat err.txt)"
echo "open broken tiff: ok"
