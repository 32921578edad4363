#!/usr/bin/env bash
# The README's GNU parallel recipe for a batch spread over machines, with parallel's
# local login ':' standing for them: started, killed halfway, started again, and every
# input converted exactly once (each output there and right, no input converted twice).
# usage: convert_batches.sh CONVERTER WORKDIR
set -euo pipefail
converter=$(realpath "$1")
work=$2
rm -rf "$work"
mkdir -p "$work/in"
cd "$work"
fail() { echo "convert_batches: $*" >&2; exit 1; }

# 240 pages in two folders of colliding names (--keep-ext), cleaned on the way
# (--deskew --despeckle), so that the batch lasts long enough to be killed halfway.
convert -size 1264x1242 xc:white -font DejaVu-Sans -pointsize 20 -annotate +50+60 \
  "$(for i in $(seq 1 45); do echo "Line $i of the page that every input of this batch holds"; done)" \
  -rotate 2 +repage -gravity center -crop 1264x1242+0+0 +repage -threshold 50% page.pbm
"$converter" page.pbm page.png
mkdir -p in/a in/b
for i in $(seq 0 119); do
  cp page.pbm "in/a/page$i.pbm"
  cp page.png "in/b/page$i.png"
done
find in -type f | sort > inputs.txt
total=$(wc -l < inputs.txt)
shards=4
export C="$converter"
recipe() {
  # The README's recipe, with ':' (this machine) for the --sshloginfile's machines.
  seq 0 $((shards - 1)) | parallel -S : -j "$shards" \
    '"$C" --files-from inputs.txt --shard {}/'"$shards"' --skip-existing --keep-ext --deskew --despeckle 2 --report reports/shard-{}.jsonl -d out --format tif'
}
mkdir -p reports
setsid bash -c "$(declare -f recipe); shards=$shards; C='$converter'; export C; recipe" > first.log 2>&1 &
leader=$!
for _ in $(seq 1 400); do
  done_now=$( (ls out 2>/dev/null || true) | wc -l)
  [ "$done_now" -ge 30 ] && break
  sleep 0.005
done
kill -TERM -- "-$leader" 2>/dev/null || true
wait "$leader" 2>/dev/null || true
first=$(ls out | wc -l)
echo "first run stopped after $first of $total outputs"
[ "$first" -lt "$total" ] || echo "(the first run finished before the kill; the resume still must skip all)"
ls out | grep -q '\.tmp' && fail "a temporary file was left behind"
recipe > second.log 2>&1 || { cat second.log; fail "the resumed run failed"; }
[ "$(ls out | wc -l)" -eq "$total" ] || fail "$(ls out | wc -l) outputs for $total inputs"
# Each input converted once: at most one "ok" line, and any input without one was
# converted by the first run's last moments (its output there).
while read -r input; do
  ok=$(cat reports/*.jsonl | grep -cF "{\"input\":\"$input\"," || true)
  oks=$(cat reports/*.jsonl | grep -F "{\"input\":\"$input\"," | grep -c '"status":"ok"' || true)
  [ "$oks" -le 1 ] || fail "$input was converted $oks times"
  [ "$ok" -ge 1 ] || fail "$input is in no report"
done < inputs.txt
grep -h '"status":"failed"' reports/*.jsonl && fail "some inputs failed"
# The outputs are the inputs, cleaned.
"$converter" --deskew --despeckle 2 page.pbm expected.tif 2>/dev/null
for i in 0 57 119; do
  for ext in pbm png; do
    cmp -s expected.tif "out/page$i.$ext.tif" || fail "out/page$i.$ext.tif is not its input cleaned"
  done
done
echo "convert_batches: $total inputs, each converted once"
