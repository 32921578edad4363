#!/usr/bin/env bash
# A large PBM cropped to the page and written as TIFF, against netpbm's pamcut | pnmtotiff,
# whole processes timed in pairs in one run (process_pairs). The picture is 16384 x 16384
# pixels (32 MB), mostly a hole in a sparse file with rows of noise through it, so that the
# file costs nothing to make. Prints a Markdown row with the median wall and CPU times, the
# medians of the pairs' ratios converter / peer (the goal: at most 0.5) and the peak
# resident memory of each side.
#
#   bash bench/crop_speed.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
conv=$(realpath "$build/tessaron-convert")
pairs=$(realpath "$build/bench/process_pairs")
runs=${RUNS:-41}
for tool in pamcut pnmtotiff python3; do
  command -v "$tool" >/dev/null || { echo "crop_speed: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - <<'PY'
import random
side = 16384
stride = side // 8
header = b"P4\n%d %d\n" % (side, side)
random.seed(16384)
with open("big.pbm", "wb") as f:
    f.write(header)
    f.truncate(len(header) + stride * side)
    for y in range(0, side, 97):
        f.seek(len(header) + y * stride)
        f.write(random.randbytes(stride))
PY

peer='pamcut -left 0 -top 0 -width 1264 -height 1242 big.pbm | pnmtotiff'
read -r wa wb ca cb ratio cpuRatio <<<"$("$pairs" -n "$runs" -b peer.tif -- \
  "$conv" --force --crop 0,0,1264,1242 big.pbm out.tif -- sh -c "$peer")"

# Peak resident memory (KB) of one run of each, where GNU time is there.
rss() { if [ -x /usr/bin/time ]; then /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; else echo "?"; fi; }
rssOurs=$(rss "$conv" --force --crop 0,0,1264,1242 big.pbm out.tif)
rssPeer=$(rss sh -c "$peer > peer.tif")

echo "| conversion | converter | wall (CPU), peak resident | peer | wall (CPU), peak resident | wall ratio | CPU ratio |"
echo "|---|---|---|---|---|---|---|"
printf '| 16384 x 16384 PBM cropped to the page, to TIFF | `%s` | %s ms (%s), %s KB | `%s` | %s ms (%s), %s KB | %s | %s |\n' \
"tessaron-convert --crop 0,0,1264,1242 big.pbm out.tif" "$wa" "$ca" "$rssOurs" "${peer/|/\\|}" "$wb" "$cb" "$rssPeer" \
  "$ratio" "$cpuRatio"
