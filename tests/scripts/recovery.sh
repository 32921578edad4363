#!/usr/bin/env bash
# A run that draws and is ended from outside (SIGTERM headless, SIGHUP in the window,
# which ends it as closing the window does, or the window's close button) leaves a
# recovery copy; the editor then retrieves the copy and shows the drawing as it was.
#   recovery.sh EDITOR SCRIPTS_DIR WORK MODE [CLOSER]
#   MODE: headless-sigterm | window-sighup | window-close (CLOSER: close_window_run)
set -u
editor=$1 scripts=$2 work=$3 mode=$4 closer=${5:-}
fail() { echo "recovery: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/state" "$work/disk"
export XDG_STATE_HOME="$work/state"
sed "s|@WORK@|$work|g" "$scripts/recovery_draw.txt" >"$work/draw.txt"
sed "s|@WORK@|$work|g" "$scripts/recovery_retrieve.txt" >"$work/retrieve.txt"

case $mode in
  headless-sigterm) display=(--headless) signal=TERM ;;
  window-sighup) display=() signal=HUP ;;
  window-close) display=() signal= ;;
  *) fail "unknown mode $mode" ;;
esac
run=("$editor" "${display[@]}" --script "$work/draw.txt" --trace "$work/trace.txt" --screenshot "$work/end.png"
  --drive "C=$work/disk")
if [ -z "$signal" ]; then
  [ -x "$closer" ] || fail "no window closer given"
  # Closed as a window manager closes it, once the drawing is done; the bound is a
  # guard against a hang.
  "$closer" --after "$work/drawn.png" 5000 200 "${run[@]}" 2>"$work/stderr.txt" >"$work/closer.txt" ||
    fail "the closed window's run failed: $(cat "$work/closer.txt" "$work/stderr.txt")"
  ! grep -q "^signal" "$work/trace.txt" || fail "a signal in the trace of a closed window"
  # The program ends on the Ctrl-X that the close gives it, or the host ends it a
  # quarter of a second later; the copy is written either way.
  last=$(tail -n 1 "$work/trace.txt")
  [ "$last" = "exit 0" ] || [ "$last" = "closed" ] || fail "the trace ends with '$last'"
else
  "${run[@]}" 2>"$work/stderr.txt" &
  pid=$!
  for _ in $(seq 1 600); do
    [ -s "$work/drawn.png" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$work/drawn.png" ] || { kill -KILL $pid 2>/dev/null; fail "the drawing was not done"; }
  kill -$signal $pid
  for _ in $(seq 1 300); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then
    kill -KILL $pid
    fail "the editor did not end within 30 s of SIG$signal"
  fi
  wait $pid
  status=$?
  [ $status -eq 0 ] || fail "the editor ended with $status: $(cat "$work/stderr.txt")"
  grep -qx "signal SIG$signal" "$work/trace.txt" || fail "no 'signal SIG$signal' in the trace"
  [ "$(tail -n 1 "$work/trace.txt")" = "exit 0" ] || fail "the trace does not end with 'exit 0'"
fi
[ -s "$work/end.png" ] || fail "no screenshot at the end"
copies=("$work"/state/tessaron/recovery/*.TIF)
[ ${#copies[@]} -eq 1 ] && [ -s "${copies[0]}" ] || fail "not one recovery copy: ${copies[*]}"
grep -q "a copy is in ${copies[0]}" "$work/stderr.txt" || fail "stderr does not say where: $(cat "$work/stderr.txt")"

# The next start tells of the copy; retrieving it shows the drawing.
"$editor" --headless --script "$work/retrieve.txt" --drive "C=$work/state/tessaron/recovery" \
  2>"$work/stderr2.txt" || fail "the retrieving run failed: $(cat "$work/stderr2.txt")"
grep -q "recovery copy .*${copies[0]}" "$work/stderr2.txt" || fail "the next start did not tell of the copy"
differing=$(compare -metric AE -extract 624x422+8+40 "$work/drawn.png" "$work/retrieved.png" null: 2>&1)
[ "$differing" = "0" ] || fail "the retrieved drawing differs in $differing pixels"
black=$(convert "$work/drawn.png" -crop 624x422+8+40 -format "%[fx:mean<1]" info:)
[ "$black" = "1" ] || fail "nothing was drawn"
echo "recovery $mode: ok"
