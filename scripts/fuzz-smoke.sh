#!/usr/bin/env bash
# A short run of every libFuzzer target (tests/fuzz/*_fuzz.cpp) in the fuzz preset's
# build, seeded from the sample files. Fails when a target finds a crash.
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
cmake --build --preset fuzz -j "$(nproc)" --target $(for t in $targets; do echo "fuzz_$t"; done)
build=build/fuzz
for t in $targets; do
  corpus=$(mktemp -d)
  seeds=()
  [ -d "tests/fuzz/seeds/$t" ] && seeds+=("tests/fuzz/seeds/$t")
  case "$t" in
    fonts) seeds+=(tests/app/fonts_malformed "$build/data") ;;
    tiff) seeds+=(tests/files/malformed) ;;
    picture_*) seeds+=(tests/fuzz/seeds/pictures) ;;
  esac
  echo "== fuzz_$t (${seconds}s)"
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/fuzz_$t-" "$corpus" "${seeds[@]}"
  rm -rf "$corpus"
done
