#!/usr/bin/env bash
# The converter's photographs and document tools against their peers, whole processes
# timed in pairs in one run (bench/programs/process_pairs): --deskew --despeckle of a
# page against unpaper doing the same two things, a JPEG page to TIFF against
# djpeg | pamthreshold | pnmtotiff; and --stitch of a page from three strips, its
# registration's time (from --report) beside the time to read the three strips.
# Prints a Markdown table; the goals: at most 0.5, 0.5 and 10.
#
#   bash bench/doc_tools_speed.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
conv=$(realpath "$build/tessaron-convert")
pairs=$(realpath "$build/bench/process_pairs")
runs=${RUNS:-21}
for tool in unpaper djpeg pamthreshold pnmtotiff convert pbmtext pnmpad; do
  command -v "$tool" >/dev/null || { echo "doc_tools_speed: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A page of text at the editor's page size, turned by 2 degrees and speckled, and a
# grey photograph of it as a phone takes one.
for i in $(seq 1 60); do echo "Line $i of a page of text, as a hand scanner saw it in its day."; done |
  pbmtext -builtin fixed | pnmpad -white -width 1264 -height 1242 > flat.pbm
convert flat.pbm -background white -rotate 2 +repage -gravity center -crop 1264x1242+0+0 +repage \
  -attenuate 0.02 +noise Impulse -threshold 50% page.pbm
convert flat.pbm -blur 0x1 -quality 85 page.jpg

row() {  # LABEL OURS PEER RESULT
  read -r wa wb ca cb ratio cpuRatio <<<"$4"
  printf '| %s | `%s` | %s ms (%s) | `%s` | %s ms (%s) | %s | %s |\n' "$1" "$2" "$wa" "$ca" "$3" "$wb" "$cb" \
    "$ratio" "$cpuRatio"
}
echo "| job | converter | wall (CPU) | peer | wall (CPU) | wall ratio | CPU ratio |"
echo "|---|---|---|---|---|---|---|"
r=$("$pairs" -n "$runs" -- "$conv" --force --deskew --despeckle 4 page.pbm out.pbm -- \
  unpaper --overwrite --no-blackfilter --no-grayfilter --no-blurfilter --no-mask-scan --no-mask-center \
  --no-border-scan --no-border-align --noisefilter-intensity 4 page.pbm peer.pbm)
row "deskew and despeckle a page" "tessaron-convert --deskew --despeckle 4" \
  "unpaper (deskew and noise filter only)" "$r"
r=$("$pairs" -n "$runs" -b peer.tif -- "$conv" --force --threshold 128 page.jpg out.tif -- \
  sh -c 'djpeg page.jpg | pamthreshold -simple | pnmtotiff')
row "JPEG page to TIFF" "tessaron-convert --threshold 128 page.jpg out.tif" \
  "djpeg \| pamthreshold -simple \| pnmtotiff" "$r"

# Three strips of the flat page, the second turned by a degree, as PNG files.
convert flat.pbm -crop 500x1242+0+0 +repage s1.png
convert flat.pbm -virtual-pixel white -filter point -distort SRT '650,621 1 1' -crop 500x1242+400+0 +repage \
  -threshold 50% s2.png
convert flat.pbm -crop 464x1242+800+0 +repage s3.png
reads=()
registrations=()
for _ in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  for s in s1 s2 s3; do "$conv" --force "$s.png" "$s.pbm"; done
  reads+=($(( ($(date +%s%N) - start) / 1000 )))
  registrations+=($("$conv" --force --crop 0,0,1264,1242 --stitch --report - s1.png s2.png s3.png stitched.pbm |
    head -1 | sed 's/.*"milliseconds":\([0-9.]*\)}.*/\1/'))
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
read_ms=$(awk -v us="$(median "${reads[@]}")" 'BEGIN { printf "%.2f", us / 1000 }')
reg_ms=$(median "${registrations[@]}")
echo
echo "| stitch of three strips (1242 rows, one turned 1 degree) | registration | reading the strips (3 processes) | ratio |"
echo "|---|---|---|---|"
awk -v r="$reg_ms" -v s="$read_ms" 'BEGIN { printf "| `tessaron-convert --stitch s1.png s2.png s3.png` | %.2f ms | %.2f ms | %.2f |\n", r, s, r / s }'
