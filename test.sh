#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: once in a
# plain debug build and once under AddressSanitizer and UBSan, then a short run of every
# fuzz target. The log keeps what a person reads: compiler messages, failing tests with
# their output, the summaries, and at the end one line for the whole run; every test's
# line is in build/PRESET/Testing/Temporary/LastTest.log.
#   JOBS=N bash test.sh     at most N compilers and tests at once (default: every processor)
set -euo pipefail
cd "$(dirname "$0")"
jobs=${JOBS:-$(nproc)}
case $jobs in
  '' | *[!0-9]* | 0) echo "test.sh: JOBS must be a number of at least 1, not \"$jobs\"" >&2; exit 2 ;;
esac
bash scripts/deps.sh
passed=0
failed=0
for preset in debug sanitize; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" -- --quiet
  log=$(mktemp)
  status=0
  ctest --preset "$preset" -j "$jobs" >"$log" 2>&1 || status=$?
  grep -vE '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$log" || true
  # "N% tests passed, F tests failed out of T"
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  rm -f "$log"
  if [ -n "$summary" ]; then
    f=$(sed -E 's/^.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
    t=$(sed -E 's/^.* failed out of ([0-9]+).*/\1/' <<<"$summary")
    passed=$((passed + t - f))
    failed=$((failed + f))
  elif [ $status -ne 0 ]; then
    # ctest itself failed (no summary): count it as one failure.
    failed=$((failed + 1))
  fi
done
if [ -x scripts/fuzz-smoke.sh ]; then
  log=$(mktemp)
  status=0
  JOBS=$jobs bash scripts/fuzz-smoke.sh 2>&1 | tee "$log" || status=$?
  p=$(grep -cE '^fuzz_[a-z0-9_]+: .* no crash$' "$log" || true)
  f=$(grep -cE '^fuzz_[a-z0-9_]+ FAILED' "$log" || true)
  ((status != 0 && f == 0)) && f=1
  passed=$((passed + p))
  failed=$((failed + f))
  rm -f "$log"
fi
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
