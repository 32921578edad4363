#!/usr/bin/env bash
# OCR and bundles against their peers, whole processes timed in pairs in one run
# (bench/programs/process_pairs): one page read by tessaron-convert and by the
# tesseract program (the same engine, the goal at most 1.05 x); 100 pages with -j on
# every core against xargs -P of tesseract (at most 0.6 x); a searchable PDF of 10
# pages against ocrmypdf (at most 0.5 x); a PDF of 100 pages against img2pdf (at most
# 0.5 x). Prints a Markdown table of the medians of wall and CPU time and of the pairs'
# ratios, converter / peer. The pages are letter pages of text at 300 dpi set in a real
# font by ImageMagick, 1-bit G4 TIFF as a scanner saves them.
#
#   bash bench/ocr_speed.sh [BUILD_DIR]     (default build/release)
#
# The peers are not in the test command's installs (ocrmypdf brings Ghostscript and
# Python's world): apt-get install tesseract-ocr ocrmypdf img2pdf
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
conv=$(realpath "$build/tessaron-convert")
pairs=$(realpath "$build/bench/process_pairs")
cores=$(nproc)
for tool in tesseract ocrmypdf img2pdf convert xargs; do
  command -v "$tool" >/dev/null || {
    echo "ocr_speed: $tool is not installed (apt-get install tesseract-ocr ocrmypdf img2pdf imagemagick)" >&2
    exit 1
  }
done
[ -x "$build/tessaron-convert-ocr" ] || { echo "ocr_speed: $build/tessaron-convert-ocr is not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

for i in $(seq 1 40); do echo "Line $i of a page of text, as a flatbed scanner saw it on a quiet day."; done > body.txt
convert -density 300 -units PixelsPerInch -size 2550x3300 xc:white -font DejaVu-Serif -pointsize 11 -fill black \
  -annotate +200+250 "$(cat body.txt)" -threshold 50% -type bilevel -compress Group4 page.tif
mkdir -p pages out peer
for i in $(seq -w 1 100); do cp page.tif pages/p$i.tif; done
ten=$(ls pages/*.tif | head -n 10)
hundred=$(ls pages/*.tif)
img2pdf $ten -o ten.pdf

row() {  # LABEL "ours" "peer" RESULT
  read -r wa wb ca cb ratio cpuRatio <<<"$4"
  printf '| %s | `%s` | %s ms (%s) | `%s` | %s ms (%s) | %s | %s |\n' "$1" "$2" "$wa" "$ca" "$3" "$wb" "$cb" \
    "$ratio" "$cpuRatio"
}

echo "| work | converter | wall (CPU) | peer | wall (CPU) | wall ratio | CPU ratio |"
echo "|---|---|---|---|---|---|---|"
r=$("$pairs" -n "${RUNS_PAGE:-7}" -- "$conv" --force page.tif out.txt -- tesseract page.tif peer/out)
row "OCR of one page" "tessaron-convert page.tif out.txt" "tesseract page.tif out" "$r"
r=$("$pairs" -n "${RUNS_PAGE:-7}" -- "$conv" --force page.tif out.txt -- env OMP_THREAD_LIMIT=1 tesseract page.tif peer/out)
row "OCR of one page" "tessaron-convert page.tif out.txt" "OMP_THREAD_LIMIT=1 tesseract page.tif out" "$r"
# The plain peer runs every tesseract with one OpenMP thread a processor: 100 of them on
# every core spin for minutes (over 13 minutes for the first 15 pages on the shared
# machine), so it is timed only when asked for.
if [ -n "${PLAIN_BATCH:-}" ]; then
  r=$("$pairs" -n 1 -- "$conv" -j "$cores" --force -d out --format txt $hundred -- \
    sh -c "ls pages/*.tif | xargs -P $cores -I{} tesseract {} {}")
  row "OCR of 100 pages, -j $cores" "tessaron-convert -j $cores -d out --format txt" "xargs -P $cores tesseract" "$r"
fi
r=$("$pairs" -n "${RUNS_BATCH:-3}" -- "$conv" -j "$cores" --force -d out --format txt $hundred -- \
  sh -c "ls pages/*.tif | OMP_THREAD_LIMIT=1 xargs -P $cores -I{} tesseract {} {}")
row "OCR of 100 pages, -j $cores" "tessaron-convert -j $cores -d out --format txt" \
  "OMP_THREAD_LIMIT=1 xargs -P $cores tesseract" "$r"
r=$("$pairs" -n "${RUNS_PDF:-3}" -- "$conv" -j "$cores" --force --ocr $ten out.pdf -- \
  ocrmypdf -q -j "$cores" --output-type pdf ten.pdf peer/out.pdf)
row "searchable PDF of 10 pages" "tessaron-convert -j $cores --ocr p01.tif ... out.pdf" \
  "ocrmypdf -j $cores --output-type pdf" "$r"
r=$("$pairs" -n "${RUNS_BUNDLE:-11}" -- "$conv" -j "$cores" --force $hundred out.pdf -- \
  img2pdf $hundred -o peer/out.pdf)
row "PDF of 100 pages" "tessaron-convert -j $cores p001.tif ... out.pdf" "img2pdf p001.tif ... -o out.pdf" "$r"
