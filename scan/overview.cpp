/*
 * Places the reduced page picture on the screen, has it built, and draws it whole, in part or
 * shrunk. placeOverview records corner, height and row factor in the scan state, and
 * drawOverviewFrame works from that record, so placing comes first. buildOverview fills the image
 * that both drawing routines copy from; they stop at the last row it holds.
 */
#include "scan/overview.h"

#include <algorithm>
#include <array>

#include "display/page.h"
#include "display/raster.h"
#include "display/state.h"
#include "scan/bitblt.h"
#include "scan/reduced_image.h"
#include "ui/editor.h"

namespace tess {
namespace {

// 316 pixels take 39.5 bytes, so the last four bits of a 40-byte row lie beyond the picture.
constexpr int16_t overviewPixels = 316;
constexpr int16_t overviewBytes = 40;
constexpr int16_t detailPanelGap = 40;

// Rows the decimation keeps: 0, F, 2F, ... below 1242 (249 for F 5, 138 for F 9).
int16_t keptRows(int16_t f) { return static_cast<int16_t>((page::height - 1) / f + 1); }

// A white frame whatever tool is active: the Rectangle tool's ink rule must not
// colour interface frames.
void whiteFrame(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  drawBox(ed, boxFrameOnly, x1, y1, x2, y2, 0, BoxInk{});
}

}  // namespace

void placeOverview(Editor& ed, OverviewLayout layout) {
  const ScreenLayout& l = ed.display.layout;
  OverviewFrame& f = ed.scan.overview;
  f.layout = layout;
  f.rowFactor = std::max<int16_t>(ed.app.overviewRowFactor, 1);
  // Rounded down: 1242 / 5 gives 248, one less than the 249 rows the decimation keeps.
  f.height = static_cast<int16_t>(page::height / f.rowFactor);
  const int x0 = layout == OverviewLayout::centred ? l.drawLeft + (l.drawRight - l.drawLeft - 315) / 2
                                                   : l.drawLeft + detailPanelGap;
  // drawOverview writes from the byte holding x, so a corner off a byte boundary would shift the
  // picture against its frame; 212 becomes 208.
  f.x0 = static_cast<int16_t>(x0 & ~7);
  f.y0 = static_cast<int16_t>(l.drawTop + (l.drawBottom - l.drawTop + 1 - f.height) / 2);
}

void buildOverview(Editor& ed) {
  makeDecimatedCopy(ed, 4, std::max<int16_t>(ed.app.overviewRowFactor, 1), DecimateTarget::overviewImage);
}

void drawOverview(Editor& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height, int16_t startColumn,
                  int16_t startRow, KeepStart keep) {
  const BitImage image = overviewImage(ed);
  const auto screenBytes = static_cast<int16_t>(ed.display.geometry.bytesPerRow);
  widthBytes = std::min({widthBytes, overviewBytes, screenBytes});
  const int16_t rows = keptRows(std::max<int16_t>(ed.app.overviewRowFactor, 1));
  if (height > rows) {
    height = rows;
    startRow = 0;
  }
  if (keep == KeepStart::reset) startColumn = startRow = 0;
  int32_t startByte = std::max(startColumn, int16_t{0}) / 8;
  // With 35 bytes to show, a start at byte 10 is pulled back to 5 so the copy stays within the
  // 40-byte row.
  if (startByte + widthBytes > overviewBytes) startByte = overviewBytes - widthBytes;
  if (startRow + height > rows) startRow = static_cast<int16_t>(rows - height);
  startRow = std::max(startRow, int16_t{0});
  // Onto the screen only, and from the rows the image holds.
  const int32_t firstByte = int32_t{x} >> 3;
  // An x left of the screen draws nothing at all; only the right side is clipped.
  if (firstByte < 0 || widthBytes <= 0) return;
  const int32_t bytes = std::min<int32_t>(widthBytes, screenBytes - firstByte);
  auto& mem = ed.pc.memory();
  for (int32_t i = 0; i < height && bytes > 0; ++i) {
    if (startRow + i >= image.rows) break;
    uint8_t* row = screenRow(ed, y + i);
    const uint8_t* from = mem.span(image.rowAddress(startRow + i) + static_cast<uint32_t>(startByte), bytes);
    if (!row || !from) continue;
    std::copy(from, from + bytes, row + firstByte);
  }
}

void drawOverviewScaled(Editor& ed, int16_t x, int16_t y, int16_t width, int16_t height) {
  const BitImage image = overviewImage(ed);
  if (width <= 0 || height <= 0 || image.rows == 0) return;
  const int16_t rows = static_cast<int16_t>(page::height / std::max<int16_t>(ed.app.overviewRowFactor, 1));
  // The columns to keep, by an error accumulator over the 316 overview pixels.
  std::array<int16_t, overviewPixels> columns{};
  int32_t kept = 0;
  int32_t acc = 0;
  for (int16_t s = 0; s < overviewPixels; ++s) {
    // A column is kept while acc is below width: for width 237 acc runs 0, 79, 158, 237, so three
    // columns are kept and the fourth is dropped. At 316 or more every column is kept and nothing
    // is stretched.
    if (acc < width) {
      if (kept < width) columns[static_cast<size_t>(kept++)] = s;
      acc += overviewPixels - width;
    } else {
      acc -= width;
    }
  }
  auto& mem = ed.pc.memory();
  std::array<uint8_t, overviewBytes> packed{};
  int32_t source = 0;
  acc = 0;
  for (int32_t drawn = 0; drawn < height && source < rows && source < image.rows; ++drawn) {
    const uint8_t* in = mem.span(image.rowAddress(source), image.rowBytes);
    if (!in) break;
    packed.fill(0);
    for (int32_t i = 0; i < kept; ++i) {
      const int16_t c = columns[static_cast<size_t>(i)];
      if ((in[c >> 3] >> (7 - (c & 7))) & 1)
        packed[static_cast<size_t>(i >> 3)] |= static_cast<uint8_t>(0x80 >> (i & 7));
    }
    BlockRect r{0, 0, x, y + drawn, kept, 1};
    if (clipBlock(r, overviewPixels, 1, screenWidth(ed), screenRows(ed))) {
      uint8_t* out = screenRow(ed, r.dstY);
      if (out) copyBits(packed.data(), r.srcX, out, r.dstX, r.width, Combine::replace);
    }
    ++source;
    acc += rows - height;
    // The same scheme for rows: with 248 rows into 100, the first step adds 148, which skips one
    // extra row and carries 48. A height above rows skips none, and the surplus target rows stay
    // untouched.
    while (acc >= height) {
      acc -= height;
      ++source;
    }
  }
}

void drawOverviewFrame(Editor& ed) {
  const OverviewFrame& f = ed.scan.overview;
  drawOverview(ed, f.x0, f.y0, overviewBytes, f.height, 0, 0, KeepStart::reset);
  // The image copy can reach x0 + 319, so the frame, with its right edge at x0 + 317, has to be
  // drawn after it.
  whiteFrame(ed, static_cast<int16_t>(f.x0 - 2), static_cast<int16_t>(f.y0 - 2),
             static_cast<int16_t>(f.x0 + 317), static_cast<int16_t>(f.y0 + f.height + 1));
  if (ed.display.adapter == adapterCga) return;
  whiteFrame(ed, static_cast<int16_t>(f.x0 - 10), static_cast<int16_t>(f.y0 - 6),
             static_cast<int16_t>(f.x0 + 325), static_cast<int16_t>(f.y0 + f.height + 5));
  whiteFrame(ed, static_cast<int16_t>(f.x0 - 11), static_cast<int16_t>(f.y0 - 7),
             static_cast<int16_t>(f.x0 + 326), static_cast<int16_t>(f.y0 + f.height + 6));
}

}  // namespace tess
