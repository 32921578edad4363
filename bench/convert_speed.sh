#!/usr/bin/env bash
# The converter against the peer tools, whole processes timed in pairs in one run:
# one page to TIFF, PCX and IMG, PNG to TIFF, and a batch of 100 pages on all cores
# against the same peers run by xargs -P. Prints a Markdown table of median wall and
# CPU times and the medians of the pairs' ratios converter / fastest peer (the goal:
# at most 0.5). A wall time includes starting the process, which is most of a
# one-page conversion. Both sides write their picture into a file of the work folder
# (a peer that writes standard output into a file opened for it), as a conversion is
# done; the converter replaces its output (--force) as a repeated conversion does.
#
#   bash bench/convert_speed.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
conv=$(realpath "$build/tessaron-convert")
pairs=$(realpath "$build/bench/process_pairs")
runs=${RUNS:-41}
cores=$(nproc)
for tool in pnmtotiff tiffcp ppmtopcx pbmtogem pngtopnm pnmtopng pbmtext pnmpad xargs; do
  command -v "$tool" >/dev/null || { echo "convert_speed: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A page of text at the editor's page size.
for i in $(seq 1 60); do echo "Line $i of a page of text, as a hand scanner saw it in its day."; done |
  pbmtext -builtin fixed | pnmpad -white -width 1264 -height 1242 > page.pbm
pnmtotiff -none page.pbm > page.tif
pnmtopng page.pbm > page.png
mkdir -p pages out
for i in $(seq -w 1 100); do cp page.pbm pages/p$i.pbm; cp page.tif pages/p$i.tif; done

# pair PEER_OUTPUT -- OURS... -- PEER...: prints the figures of process_pairs; the
# peer's standard output goes to PEER_OUTPUT.
pair() {
  local out=$1
  shift
  "$pairs" -n "$runs" -b "$out" "$@"
}

row() {  # LABEL "ours" "peer" RESULT
  read -r wa wb ca cb ratio cpuRatio <<<"$4"
  printf '| %s | `%s` | %s ms (%s) | `%s` | %s ms (%s) | %s | %s |\n' "$1" "$2" "$wa" "$ca" "$3" "$wb" "$cb" \
    "$ratio" "$cpuRatio"
}

echo "| conversion | converter | wall (CPU) | fastest peer | wall (CPU) | wall ratio | CPU ratio |"
echo "|---|---|---|---|---|---|---|"
r=$(pair peer.tif -- "$conv" --force page.pbm out.tif -- pnmtotiff -none page.pbm)
row "page to TIFF" "tessaron-convert page.pbm out.tif" "pnmtotiff -none" "$r"
r=$(pair /dev/null -- "$conv" --force page.tif out.tif -- tiffcp -c none page.tif copy.tif)
row "TIFF to TIFF" "tessaron-convert page.tif out.tif" "tiffcp -c none" "$r"
r=$(pair peer.pcx -- "$conv" --force page.pbm out.pcx -- ppmtopcx page.pbm)
row "page to PCX" "tessaron-convert page.pbm out.pcx" "ppmtopcx" "$r"
r=$(pair peer.img -- "$conv" --force page.pbm out.img -- pbmtogem page.pbm)
row "page to IMG" "tessaron-convert page.pbm out.img" "pbmtogem" "$r"
r=$(pair peer.tif -- "$conv" --force page.png out.tif -- sh -c 'pngtopnm page.png | pnmtotiff -none')
row "PNG to TIFF" "tessaron-convert page.png out.tif" "pngtopnm \| pnmtotiff -none" "$r"

pbms=$(ls pages/*.pbm)
r=$(pair /dev/null -- "$conv" -j "$cores" --force -d out --format tif $pbms -- \
  sh -c "cd pages && ls *.tif | xargs -P $cores -I{} tiffcp -c none {} ../out/copy-{}")
row "100 pages to TIFF, -j $cores" "tessaron-convert -j $cores -d out --format tif" \
  "xargs -P $cores tiffcp -c none" "$r"
r=$(pair /dev/null -- "$conv" -j "$cores" --force -d out --format pcx $pbms -- \
  sh -c "ls pages/*.pbm | xargs -P $cores -I{} sh -c 'ppmtopcx {} > {}.pcx'")
row "100 pages to PCX, -j $cores" "tessaron-convert -j $cores -d out --format pcx" "xargs -P $cores ppmtopcx" "$r"
r=$(pair /dev/null -- "$conv" -j "$cores" --force -d out --format img $pbms -- \
  sh -c "ls pages/*.pbm | xargs -P $cores -I{} sh -c 'pbmtogem {} > {}.img'")
row "100 pages to IMG, -j $cores" "tessaron-convert -j $cores -d out --format img" "xargs -P $cores pbmtogem" "$r"
