#!/usr/bin/env bash
# run.sh's own switches: where they may stand, what they pass on, what they refuse.
# TESSARON_RUN_DRY makes run.sh print the command it would run, with nothing built.
set -u
checkout=$(cd "$(dirname "$0")/../.." && pwd)
failed=0
check() {  # ARGS... :: STATUS LAST-LINE (the checkout's path written as C)
  local args=() expected expected_status status out
  while [ "$1" != "::" ]; do args+=("$1"); shift; done
  shift
  expected_status=$1 expected=$2
  out=$(TESSARON_RUN_DRY=1 bash "$checkout/run.sh" ${args[@]+"${args[@]}"} 2>&1)
  status=$?
  out=$(tail -n 1 <<<"$out")
  out=${out//$checkout/C}
  if [ "$status" != "$expected_status" ] || [ "$out" != "$expected" ]; then
    echo "run.sh ${args[*]}: got status $status, \"$out\"; expected $expected_status, \"$expected\"" >&2
    failed=1
  fi
}
check --web :: 0 "python3 C/scripts/serve_web.py C/build/web"
check --port 9000 --web :: 0 "python3 C/scripts/serve_web.py --port 9000 C/build/web"
check --web --port=7 :: 0 "python3 C/scripts/serve_web.py --port 7 C/build/web"
check --adapter cga --banner 1H :: 0 "C/build/release/tessaron-banner --adapter cga 1H"
check --script s.txt -- --web :: 0 "C/build/release/tessaron --script s.txt -- --web"
check --headless 2 :: 0 "C/build/release/tessaron --headless 2"
check --port 9000 :: 2 "run.sh: --port is for --web (see --help)"
check --web --port :: 2 "run.sh: --port needs a number (see --help)"
check --web 1H :: 2 "run.sh: --web takes no program arguments: 1H (see --help)"
check --help :: 0 "C/build/release/tessaron --help"
# --help names run.sh's own switches before the program's.
help=$(TESSARON_RUN_DRY=1 bash "$checkout/run.sh" --help)
for word in --banner --web --port; do
  grep -q -- "^  $word" <<<"$help" || { echo "run.sh --help does not list $word" >&2; failed=1; }
done
[ $failed -eq 0 ] && echo "run.sh: every case as expected"
exit $failed
