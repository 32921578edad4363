#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: once in a
# plain debug build and once under AddressSanitizer and UBSan. The log keeps what a
# person reads: compiler messages, failing tests with their output, the summaries;
# every test's line is in build/PRESET/Testing/Temporary/LastTest.log.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
jobs=$(nproc)
for preset in debug sanitize; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" -- --quiet
  ctest --preset "$preset" -j "$jobs" | grep -vE '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$'
done
if [ -x scripts/fuzz-smoke.sh ]; then
  bash scripts/fuzz-smoke.sh
fi
