#!/usr/bin/env bash
# A short run of every libFuzzer target (tests/fuzz/*_fuzz.cpp) in the fuzz preset's
# build, seeded from the sample files; the targets run side by side, each on one core.
# Fails when a target finds a crash; each target's whole output is in
# build/fuzz/fuzz_NAME.log, the summary here.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
if ! command -v clang++ >/dev/null; then
  echo "fuzz-smoke: clang++ not installed, skipped"
  exit 0
fi
cmake --preset fuzz >/dev/null
targets=$(cd tests/fuzz && ls *_fuzz.cpp 2>/dev/null | sed 's/_fuzz\.cpp$//')
[ -n "$targets" ] || exit 0
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}" --target $(for t in $targets; do echo "fuzz_$t"; done) -- --quiet
build=build/fuzz
corpora=()
trap 'rm -rf "${corpora[@]}"' EXIT
pids=()
for t in $targets; do
  corpus=$(mktemp -d)
  corpora+=("$corpus")
  seeds=()
  [ -d "tests/fuzz/seeds/$t" ] && seeds+=("tests/fuzz/seeds/$t")
  case "$t" in
    fonts) seeds+=(tests/ui/fonts_malformed "$build/data") ;;
    tiff) seeds+=(tests/files/malformed) ;;
    picture_*) seeds+=(tests/fuzz/seeds/pictures) ;;
  esac
  echo "== fuzz_$t (${seconds}s)"
  # libFuzzer looks at the total time only between inputs: one input that hangs is a
  # failure of its own after 30 s, rather than holding the run for the default 20 minutes.
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz_$t-" "$corpus" "${seeds[@]}" >"$build/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
failed=0
i=0
for t in $targets; do
  if wait "${pids[$i]}"; then
    echo "fuzz_$t: $(grep -E '^stat::number_of_executed_units' "$build/fuzz_$t.log" | awk '{print $2}') runs, no crash"
  else
    echo "fuzz_$t FAILED; the end of $build/fuzz_$t.log:"
    tail -n 40 "$build/fuzz_$t.log"
    failed=1
  fi
  i=$((i + 1))
done
exit $failed
