#include "scan/fine_adjust.h"

#include <algorithm>
#include <array>

#include "display/input.h"
#include "display/raster.h"
#include "scan/bitblt.h"
#include "scan/merge_dialogue.h"
#include "scan/overview.h"
#include "scan/select_area.h"
#include "ui/editor.h"
#include "ui/messages.h"
#include "ui/poll_input.h"
#include "ui/status_line.h"

namespace tess {
namespace {

constexpr int16_t halfWidth = 112;
constexpr int16_t markerOffset = 28;  // overview pixels: the panel's 112 page pixels
constexpr int16_t markerWidth = 56;
constexpr int16_t lastMarkerStart = 288;  // 316 - 28
// In source pixels, so 8 overview pixels either way.
constexpr int16_t maxShiftX = 32;
// 41 bytes are 328 pixels: from x0 - 8 they reach x0 + 319, past the overview's last column at x0
// + 315.
constexpr int16_t savedBytes = 41;

// The floor of 1 keeps the divisions and remainders by this factor defined.
int16_t rowFactor(const Editor& ed) { return std::max<int16_t>(ed.scan.overview.rowFactor, 1); }

ImageSource sourceImage(const Editor& ed) {
  return ed.scan.merge.source == static_cast<int16_t>(StripSource::scanBuffer) ? ImageSource::scanBuffer
                                                                               : ImageSource::reducedImage;
}

// Black straight into the screen rows, clipped to the screen.
void paintBlack(Editor& ed, int16_t x, int16_t y, int16_t width, int16_t height) {
  // One row of black serves for each screen row. It is 512 pixels long, and clipBlock cuts a wider
  // request to that.
  static constexpr std::array<uint8_t, 64> zeros{};
  BlockRect r{0, 0, x, y, width, height};
  if (!clipBlock(r, static_cast<int32_t>(zeros.size()) * 8, 0x7FFF, screenWidth(ed), screenRows(ed))) return;
  for (int32_t i = 0; i < r.height; ++i)
    if (uint8_t* row = screenRow(ed, r.dstY + i))
      copyBits(zeros.data(), 0, row, r.dstX, r.width, Combine::replace);
}

void whiteFrame(Editor& ed, int x1, int y1, int x2, int y2) {
  drawBox(ed, boxFrameOnly, static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
          static_cast<int16_t>(y2), 0, BoxInk{});
}

// The page left of a placement whose left edge is at page column endColumn, from
// page row `row`. Close to the page's left edge only columns 0 to endColumn - 1
// exist; they are shown right-aligned on black.
void drawPageHalf(Editor& ed, int32_t endColumn, int32_t row) {
  const DetailPanel p = detailPanel(ed);
  const auto height = static_cast<int16_t>(p.rows * rowFactor(ed));
  const auto top = static_cast<int16_t>(std::max<int32_t>(row, 0));
  if (endColumn >= halfWidth) {
    drawImageRegion(ed, p.x, p.y, halfWidth, height, static_cast<int16_t>(endColumn - halfWidth), top,
                    ImageSource::page);
    return;
  }
  // With endColumn 40 the half is blackened first, then page columns 0 to 39 go to its last 40
  // columns, from p.x + 72. At 0 or less it stays black.
  paintBlack(ed, p.x, p.y, halfWidth, height);
  const auto width = static_cast<int16_t>(std::max<int32_t>(endColumn, 0));
  if (width > 0)
    drawImageRegion(ed, static_cast<int16_t>(p.x + halfWidth - width), p.y, width, height, 0, top,
                    ImageSource::page);
}

// The source from (sourceX, sourceY) in source pixels, `width` pixels and `height`
// rows of it at most, the rest of the half black.
void drawSourceHalf(Editor& ed, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height) {
  const DetailPanel p = detailPanel(ed);
  const auto x = static_cast<int16_t>(p.x + halfWidth);
  const auto panelHeight = static_cast<int16_t>(p.rows * rowFactor(ed));
  const auto w = static_cast<int16_t>(std::clamp<int32_t>(width, 0, halfWidth));
  const auto h = static_cast<int16_t>(std::clamp<int32_t>(height, 0, panelHeight));
  // Black is needed only where the picture does not cover the whole half, and it has to go down
  // before the picture.
  if (w < halfWidth || h < panelHeight) paintBlack(ed, x, p.y, halfWidth, panelHeight);
  if (w > 0 && h > 0)
    drawImageRegion(ed, x, p.y, w, h, static_cast<int16_t>(sourceX), static_cast<int16_t>(sourceY),
                    sourceImage(ed));
}

// The placed part's rows on the panel: as many as the part has, at most R.
int32_t shownRows(const Editor& ed, int32_t partRows) {
  // The comparison is in overview rows, the result in source rows: a part of 30 on a panel of 100
  // with factor 2 gives 60.
  return std::min<int32_t>(partRows, detailPanel(ed).rows) * rowFactor(ed);
}

void toggleMarker(Editor& ed) {
  MergeState& m = ed.scan.merge;
  xorSelectionFrame(ed, m.markerX, m.markerY, markerWidth - 1,
                    static_cast<int16_t>(detailPanel(ed).rows - 1));
  m.markerShown = !m.markerShown;
}

void drawHalves(Editor& ed) {
  const MergeState& m = ed.scan.merge;
  const OverviewFrame& f = ed.scan.overview;
  const int16_t F = rowFactor(ed);
  // markerX + markerOffset is the placement's left edge. At x0 + 50 the marker starts at x0 + 22,
  // so endColumn is 200 and page columns 88 to 199 are shown.
  drawPageHalf(ed, (m.markerX - f.x0 + markerOffset) * 4, (m.panelRow - f.y0) * F);
  // The shift enters only here, so the page half stands still while the source moves. Rows above
  // panelRow are skipped, and only the rest of the part counts as height.
  drawSourceHalf(ed, m.baseX + m.shiftX, m.baseY + (m.panelRow - m.drawnRow) * F + m.shiftY,
                 m.visibleWidth * 4, shownRows(ed, m.visibleHeight - (m.panelRow - m.drawnRow)));
}

void clearButtons(Editor& ed) {
  ed.display.mouse.left = Button::up;
  ed.display.mouse.right = Button::up;
}

// One adjustment: motion shifts the source against the mouse until the left button
// accepts it or the right button discards it. True when a shift was accepted.
bool runAdjustment(Editor& ed) {
  MergeState& m = ed.scan.merge;
  const MouseState& mouse = ed.display.mouse;
  const DetailPanel p = detailPanel(ed);
  showStatusMessage(ed, mergeOrAbortMessage);
  readMouseMotion(ed);
  m.shiftX = m.shiftY = 0;
  bool moved = false;
  const int16_t startX = mouse.x, startY = mouse.y;
  for (;;) {
    const MouseMotion motion = readMouseMotion(ed);
    if (motion.dx != 0 || motion.dy != 0) {
      const TransferRecord& limits = ed.scan.transfer;
      int32_t sx = std::clamp<int32_t>(m.shiftX - motion.dx, -maxShiftX, maxShiftX);
      sx = std::clamp<int32_t>(sx, -m.baseX,
                               std::max<int32_t>(int32_t{limits.widthLimit} - m.baseX, -m.baseX));
      int32_t sy = std::clamp<int32_t>(m.shiftY - motion.dy, -(p.rows / 2), p.rows / 2);
      sy = std::clamp<int32_t>(sy, -m.baseY, std::max<int32_t>(int32_t{limits.height} - m.baseY, -m.baseY));
      m.shiftX = static_cast<int16_t>(sx);
      m.shiftY = static_cast<int16_t>(sy);
      moved = true;
      drawHalves(ed);
    }
    pollInput(ed);
    if (mouse.right == Button::held) {
      showStatusMessage(ed, adjustOrEndMessage);
      setMousePosition(ed, startX, startY);
      moved = false;
      break;
    }
    if (mouse.left == Button::held) break;
  }
  while (mouse.left == Button::held || mouse.right == Button::held) pollInput(ed);
  clearButtons(ed);
  return moved;
}

// An accepted shift: whole overview pixels move the part's source position, the rest
// is the fine offset the merge applies.
void applyShift(Editor& ed, int16_t selectedX, int16_t selectedY, int16_t partWidth, int16_t partHeight,
                int16_t placementTop) {
  MergeState& m = ed.scan.merge;
  const OverviewFrame& f = ed.scan.overview;
  const int16_t F = rowFactor(ed);
  showStatusMessage(ed, adjustOrEndMessage);
  restoreScreenRect(ed, static_cast<int16_t>(f.x0 - 8), static_cast<int16_t>(f.y0 - 8), savedBytes,
                    static_cast<int16_t>(f.height + 11));
  m.markerShown = false;
  m.adjustX = static_cast<int16_t>(m.adjustX + m.shiftX);
  m.adjustY = static_cast<int16_t>(m.adjustY + m.shiftY);
  m.fineX = static_cast<int16_t>(m.adjustX % 4);
  m.fineY = static_cast<int16_t>(m.adjustY % F);

  const auto sx = static_cast<int16_t>(std::max(selectedX + m.adjustX / 4, 0));
  m.partWidth = static_cast<int16_t>(std::min<int32_t>(partWidth, m.previewWidth - sx));
  int32_t sy = selectedY + m.adjustY / F;
  int32_t top = placementTop;
  if (sy < 0) {
    // The source cannot start above its first row: the placement moves down instead,
    // which puts the picture where the shift asked for.
    top -= sy;
    sy = 0;
  }
  top = std::min<int32_t>(top, overviewBottom(f) - 1);
  const int32_t before = m.visibleHeight;
  m.partHeight =
      static_cast<int16_t>(std::min<int32_t>({partHeight, m.previewHeight - sy, f.y0 + f.height - top}));
  if (m.partHeight < before) {
    const MouseState& mouse = ed.display.mouse;
    setMousePosition(ed, mouse.x, static_cast<int16_t>(mouse.y - (before - m.partHeight)));
  }
  m.selectedX = sx;
  m.selectedY = static_cast<int16_t>(sy);
  const PlacementClip c = clipPlacement(f, m.placeX, static_cast<int16_t>(top), m.partWidth, m.partHeight);
  m.visibleWidth = c.visibleWidth;
  m.visibleHeight = c.visibleHeight;
  m.cutRows = 0;
  m.drawnRow = c.drawnRow;
  m.panelRow = std::clamp<int16_t>(
      m.panelRow, m.drawnRow,
      std::max<int16_t>(m.drawnRow,
                        static_cast<int16_t>(m.drawnRow + m.visibleHeight - detailPanel(ed).rows)));
  drawPreviewRegion(ed, m.placeX, m.drawnRow, m.visibleWidth, m.visibleHeight, m.selectedX, m.selectedY,
                    static_cast<Combine>(m.combine));
  m.baseX = static_cast<int16_t>(m.baseX + m.shiftX);
  m.baseY = static_cast<int16_t>(m.baseY + m.shiftY);
  m.shiftX = m.shiftY = 0;
  m.markerY = m.panelRow;
  toggleMarker(ed);
  drawHalves(ed);
}

}  // namespace

DetailPanel detailPanel(const Editor& ed) {
  const ScreenLayout& l = ed.display.layout;
  const int16_t F = rowFactor(ed);
  // rows counts overview rows, each rowFactor screen rows high. An area 400 high with factor 2
  // gives 200 - 4 = 196 rows, drawn as 392; the floor of 1 covers a very low area.
  return {static_cast<int16_t>(l.drawLeft + 380), static_cast<int16_t>(l.drawTop + 2 * F + 1),
          static_cast<int16_t>(std::max((l.drawBottom - l.drawTop + 1) / F - 4, 1))};
}

void prepareDetailPanel(Editor& ed) {
  const DetailPanel p = detailPanel(ed);
  const MergeState& m = ed.scan.merge;
  const int16_t F = rowFactor(ed);
  // The first row below the panel, as p.x + 224 is the first column right of its two halves; the
  // inner frame runs just outside the pictures.
  const int bottom = p.y + p.rows * F;
  whiteFrame(ed, p.x - 1, p.y - 1, p.x + 224, bottom);
  whiteFrame(ed, p.x - 6, p.y - 3, p.x + 229, bottom + 2);
  whiteFrame(ed, p.x - 7, p.y - 4, p.x + 230, bottom + 3);
  drawPageHalf(ed, halfWidth, 0);
  drawSourceHalf(ed, m.selectedX * 4, m.selectedY * F, m.partWidth * 4, shownRows(ed, m.partHeight));
}

void refreshDetailPanel(Editor& ed) {
  const MergeState& m = ed.scan.merge;
  const OverviewFrame& f = ed.scan.overview;
  const int16_t F = rowFactor(ed);
  drawPageHalf(ed, (m.placeX - f.x0) * 4, (m.drawnRow - f.y0) * F);
  // cutRows moves the source's start down, so that its first shown row matches the page row at
  // drawnRow.
  drawSourceHalf(ed, m.selectedX * 4, (m.selectedY + m.cutRows) * F, m.visibleWidth * 4,
                 shownRows(ed, m.visibleHeight));
}

void adjustPlacement(Editor& ed) {
  MergeState& m = ed.scan.merge;
  SelectionState& s = ed.scan.selection;
  const OverviewFrame& f = ed.scan.overview;
  const MouseState& mouse = ed.display.mouse;
  const int16_t F = rowFactor(ed);
  const int16_t x = m.placeX;
  if (x < f.x0 + markerOffset || x > f.x0 + lastMarkerStart) return;
  const DetailPanel p = detailPanel(ed);

  // What the placement selected, before any adjustment.
  const int16_t selectedX = ed.scan.transfer.sourceX, selectedY = ed.scan.transfer.sourceY;
  const int16_t partWidth = m.partWidth, partHeight = m.visibleHeight;
  const int16_t top = m.drawnRow;
  m.selectedY = selectedY;
  m.cutRows = 0;
  m.partHeight = partHeight;
  m.panelRow = top;
  m.markerX = static_cast<int16_t>(x - markerOffset);
  m.markerY = top;
  m.markerShown = false;
  m.baseX = static_cast<int16_t>(std::max<int16_t>(selectedX, 0) * 4);
  m.baseY = static_cast<int16_t>(std::max<int16_t>(selectedY, 0) * F);
  m.shiftX = m.shiftY = 0;
  setMousePosition(ed, x, top);
  toggleMarker(ed);
  showStatusMessage(ed, adjustOrEndMessage);
  drawHalves(ed);
  clearButtons(ed);

  for (;;) {
    const int16_t lastX = mouse.x, lastY = mouse.y;
    pollInput(ed);
    if (p.rows >= m.visibleHeight && (mouse.x != lastX || mouse.y != lastY))
      setMousePosition(ed, lastX, lastY);
    if (mouse.right == Button::released) break;
    if (mouse.left == Button::released) {
      if (runAdjustment(ed)) applyShift(ed, selectedX, selectedY, partWidth, partHeight, top);
      continue;
    }
    const int16_t row = p.rows >= m.visibleHeight ? m.panelRow : mouse.y;
    if (row == m.panelRow) continue;
    const auto highest = static_cast<int16_t>(m.drawnRow + m.visibleHeight - p.rows);
    const int16_t b = std::clamp(row, m.drawnRow, std::max(m.drawnRow, highest));
    if (b != row) setMousePosition(ed, x, b);
    if (m.markerShown) toggleMarker(ed);
    m.panelRow = b;
    m.markerY = b;
    toggleMarker(ed);
    drawHalves(ed);
  }
  if (m.markerShown) toggleMarker(ed);
  s.x1 = m.placeX;
  s.y1 = m.drawnRow;
  showStatusMessage(ed, waitingToMergeMessage);
}

}  // namespace tess
