#!/usr/bin/env bash
# Editors started in the same second with one recovery folder, each with a drawing of
# its own left unsaved, ended together by SIGHUP (as at a logout): every drawing is in
# a copy of its own, and each editor names its own copy.
#   recovery_together.sh EDITOR WORK COUNT
set -u
editor=$1 work=$2 count=$3
fail() { echo "recovery together: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/state"
export XDG_STATE_HOME="$work/state"

# Each editor draws a stroke at a height of its own.
for i in $(seq 1 "$count"); do
  mkdir -p "$work/$i/disk"
  y=$((60 + 15 * i))
  cat >"$work/$i/draw.txt" <<SCRIPT
move 320 200
move 322 200
wait 2
drag 100 $y 300 $y
wait 5
screenshot $work/$i/drawn.png
wait 100000000
SCRIPT
done

# Started just after a second begins, so that they share it.
now=$(date +%N)
sleep "0.$(printf '%09d' $((1000000000 - 10#$now)))"
pids=()
for i in $(seq 1 "$count"); do
  "$editor" --headless --script "$work/$i/draw.txt" --drive "C=$work/$i/disk" 2>"$work/$i/stderr.txt" &
  pids+=($!)
done
for _ in $(seq 1 900); do
  done=0
  for i in $(seq 1 "$count"); do [ -s "$work/$i/drawn.png" ] && done=$((done + 1)); done
  [ $done -eq "$count" ] && break
  sleep 0.1
done
[ $done -eq "$count" ] || { kill -KILL "${pids[@]}" 2>/dev/null; fail "only $done of $count drawings were done"; }
kill -HUP "${pids[@]}"
for i in $(seq 1 "$count"); do
  wait "${pids[$((i - 1))]}" || fail "editor $i ended with $?: $(cat "$work/$i/stderr.txt")"
done

copies=("$work"/state/tessaron/recovery/*.TIF)
[ ${#copies[@]} -eq "$count" ] || fail "${#copies[@]} copies for $count pages: ${copies[*]}"
told=()
for i in $(seq 1 "$count"); do
  line=$(grep "a copy is in " "$work/$i/stderr.txt") || fail "editor $i does not tell of its copy: $(cat "$work/$i/stderr.txt")"
  told+=("${line##*a copy is in }")
done
[ "$(printf '%s\n' "${told[@]}" | sort -u | wc -l)" -eq "$count" ] || fail "two editors name one copy: ${told[*]}"
for copy in "${told[@]}"; do [ -s "$copy" ] || fail "no copy at $copy"; done
[ "$(md5sum "${copies[@]}" | cut -d' ' -f1 | sort -u | wc -l)" -eq "$count" ] || fail "two copies hold one page"
leftover=$(find "$work/state/tessaron/recovery" -name '.*' -type f ! -name .told)
[ -z "$leftover" ] || fail "temporary files left: $leftover"
echo "recovery together ($count): ok"
