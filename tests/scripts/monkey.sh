#!/usr/bin/env bash
# A monkey at the keyboard: random input scripts (clicks and drags, most of them on the
# icon bar and the lists below it, keys, typed text, the scanner's button, waits;
# Ctrl-X only at the end) run headless on one adapter. Fails when a run ends with
# another status than 0 (a sanitizer report, a program that stopped reading input or
# did not end) and keeps that run's script, trace and output for a rerun.
#   monkey.sh EDITOR WORK ADAPTER [--argument ARG] [--events N] [--seeds "S1 S2 ..."] [--start FILE]
# FILE holds script lines played before the random ones (with --events 0, a test that
# the closing sequence ends the program from where FILE leaves it).
# ARG is the editor's own command line (the mono adapters run with the letter of their
# colour twin: the editor refuses them when it detects them itself).
# The defaults are the test suite's short soak; developers ask for more, as in
#   bash tests/scripts/monkey.sh build/sanitize/tessaron /tmp/monkey vga --events 1000000 --seeds "$(seq -s ' ' 1 40)"
set -u
editor=$1 work=$2 adapter=$3
shift 3
events=35000
seeds="1 2 3 4 5"
argument=()
start=/dev/null
while [ $# -gt 0 ]; do
  case $1 in
    --events) events=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --argument) argument=("$2"); shift 2 ;;
    --start) start=$2; shift 2 ;;
    *) echo "monkey: unknown option $1" >&2; exit 2 ;;
  esac
done
case $adapter in
  vga | vga-mono) width=640 height=480 ;;
  ega | ega-mono) width=640 height=350 ;;
  cga) width=640 height=200 ;;
  hercules) width=720 height=348 ;;
  *) echo "monkey: unknown adapter $adapter" >&2; exit 2 ;;
esac
count=$(echo $seeds | wc -w)
per=$((events / count))
left=$(((width - 1) / 2 - 209))
keys=(enter backspace delete esc tab space up down left right home end pgup pgdn insert
  f1 f2 f3 f4 f5 f6 f7 f8 f9 f10 ctrl-a ctrl-c ctrl-d ctrl-e ctrl-q ctrl-s ctrl-z)
chars='abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,:;-_!?*()'

# Random numbers without a subshell each: R is 0 to $1 - 1.
rand() { R=$((RANDOM % $1)); }
button() { rand $1; ((R == 0)) && B=right || B=left; }

generate() {
  local seed=$1 n=$2 i x y x2 y2 t len kind
  RANDOM=$seed
  # The title screen ends at the second move.
  echo "move 320 $((height / 2))"
  echo "move 322 $((height / 2))"
  cat "$start"
  for ((i = 0; i < n; i++)); do
    rand 100
    kind=$R
    if ((kind < 30)); then
      rand 453; x=$((left + 2 + R)); rand 30
      echo "click $x $((2 + R))"
    elif ((kind < 52)); then
      rand 540; x=$((left - 40 + R)); rand $((height - 40 < 280 ? height - 40 : 280)); y=$((36 + R))
      button 8
      echo "click $x $y $B"
    elif ((kind < 64)); then
      rand $((width - 80)); x=$((8 + R)); rand $((height - 60)); y=$((40 + R))
      rand $((width - 80)); x2=$((8 + R)); rand $((height - 60)); y2=$((40 + R))
      button 4
      echo "drag $x $y $x2 $y2 $B"
    elif ((kind < 69)); then
      rand $width; x=$R; rand $height; y=$R
      button 3
      echo "click $x $y $B"
    elif ((kind < 77)); then
      rand ${#keys[@]}
      echo "key ${keys[$R]}"
    elif ((kind < 82)); then
      rand 10; len=$((1 + R))
      t=""
      while ((${#t} < len)); do rand ${#chars}; t+=${chars:$R:1}; done
      rand 3; ((R == 0)) && t+='\r'
      echo "type \"$t\""
    elif ((kind < 85)); then
      echo "scan-button"
    elif ((kind < 93)); then
      rand 60
      echo "wait $((1 + R))"
    else
      rand $width; x=$R; rand $height
      echo "move $x $R"
    fi
  done
  # The end, as a person gets out of whatever holds the mouse: Esc; right clicks at the
  # drawing area's corner plus 2, which end the area editor (its small window starts
  # there whatever the area's size), abandon a fine adjustment and then end it, and
  # abort a placement; then File, Quit, YES, and Ctrl-X should that not be open (the
  # keyboard may be taken, so Ctrl-X alone may not end the program). A left click of
  # those may define the next step of a merge instead, so the round is repeated: once
  # the program has ended, the rest is not played.
  for ((i = 0; i < 4; i++)); do
    echo "key esc"
    echo "click 10 42 right"
    echo "wait 5"
    echo "click 10 42 right"
    echo "wait 5"
    echo "click 10 42 right"
    echo "wait 5"
    echo "click $((left + 17)) 15"
    echo "click $((left + 40)) 88"
    echo "click $((left + 80)) 76"
    echo "wait 5"
    echo "key ctrl-x"
  done
}

# One run of N events with a seed; sets PLAYED to the events it played before the
# program ended (the player names the first line it did not reach) and STATUS.
run_one() {
  local seed=$1 n=$2 run=$3 line
  rm -rf "$run"
  mkdir -p "$run/disk" "$run/state"
  generate "$seed" "$n" >"$run/script.txt"
  XDG_STATE_HOME="$run/state" "$editor" --headless --adapter "$adapter" --script "$run/script.txt" \
    --trace "$run/trace.txt" --drive "C=$run/disk" --lpt1 "$run/lpt1.prn" "${argument[@]}" >"$run/stdout.txt" 2>"$run/stderr.txt"
  STATUS=$?
  PLAYED=$n
  # The events follow the two moves of the title and the start lines.
  line=$(sed -n 's/^.*: script:\([0-9]*\): the program ended before this line$/\1/p' "$run/stderr.txt" | head -n 1)
  if [ -n "$line" ] && ((line - first < n)); then
    PLAYED=$((line < first ? 0 : line - first))
  fi
}

# Each seed plays its share of the events; a run that the random input ended early
# (File, Quit, YES) is followed by another with the next seed of that seed's series
# until the share has been played, so the figure printed is what was played.
first=$((3 + $(grep -c '' "$start")))
mkdir -p "$work"
failed=0
played_all=0
runs=0
for seed in $seeds; do
  left_over=$per
  # The remainder of the division goes to the first seed.
  ((runs == 0)) && left_over=$((per + events - per * count))
  attempt=0
  # With no events, one run of the start lines and the closing sequence.
  while ((left_over > 0 || attempt == 0 && events == 0)); do
    run="$work/$adapter-$seed-$attempt"
    run_one $((seed + 65536 * attempt)) "$left_over" "$run"
    runs=$((runs + 1))
    if [ $STATUS -eq 0 ] && ((events == 0)) && ! grep -q ': the program ended before this line$' "$run/stderr.txt"; then
      # The whole closing sequence played and then Ctrl-X: it did not end the program
      # itself (the runner's Ctrl-X at the end did). Should that too fail, STATUS is 4.
      echo "monkey: $adapter: the closing sequence did not end the program from $start" >&2
      STATUS=1
    fi
    if [ $STATUS -ne 0 ]; then
      echo "monkey: $adapter seed $seed (run $attempt) ended with $STATUS; kept in $run" >&2
      tail -n 20 "$run/stderr.txt" >&2
      failed=1
      break
    fi
    rm -rf "$run"
    played_all=$((played_all + PLAYED))
    left_over=$((left_over - PLAYED))
    attempt=$((attempt + 1))
    ((events == 0)) && break
    if ((attempt >= 1000)); then
      echo "monkey: $adapter seed $seed: $left_over events still unplayed after $attempt runs" >&2
      failed=1
      break
    fi
  done
done
echo "monkey: $adapter, $played_all of $events events played in $runs runs over seeds $seeds"
[ $failed -eq 0 ] && echo "monkey: $adapter: every run ended with 0"
exit $failed
