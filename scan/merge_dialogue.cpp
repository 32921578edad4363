#include "scan/merge_dialogue.h"

#include <algorithm>

#include "display/input.h"
#include "display/raster.h"
#include "display/viewport.h"
#include "scan/bitblt.h"
#include "scan/fine_adjust.h"
#include "scan/overview.h"
#include "scan/pick_page_area.h"
#include "scan/select_area.h"
#include "ui/editor.h"
#include "ui/messages.h"
#include "ui/scroll_indicators.h"
#include "ui/status_line.h"

namespace tess {
namespace {

// The ScreenSave holds the overview with its frames: from 8 pixels left of and above
// the overview's corner, 41 bytes wide.
constexpr int16_t savedBytes = 41;
// The placement's mouse: four times slower across and down than normal.
constexpr int16_t slowRatioX = 32, slowRatioY = 64;
constexpr int16_t normalRatioX = 8, normalRatioY = 16;
constexpr int16_t panelStartX = 28;  // overview pixels right of x0

void saveOverview(Editor& ed) {
  const OverviewFrame& f = ed.scan.overview;
  saveScreenRect(ed, static_cast<int16_t>(f.x0 - 8), static_cast<int16_t>(f.y0 - 8), savedBytes,
                 static_cast<int16_t>(f.height + 11));
}

void finish(Editor& ed) {
  showViewport(ed);
  drawScrollIndicators(ed);
}

// The view choice after a merge: a viewport-sized frame on the overview.
void chooseView(Editor& ed) {
  const ScreenLayout& l = ed.display.layout;
  SelectionState& s = ed.scan.selection;
  s.width = static_cast<int16_t>((l.drawRight - l.drawLeft + 1) / 4);
  s.height =
      static_cast<int16_t>((l.drawBottom - l.drawTop + 1) / std::max<int16_t>(ed.scan.overview.rowFactor, 1));
  showStatusMessage(ed, selectViewAreaMessage);
  const PageArea a = pickPageArea(ed, PickReturn::atOnce, PickSize::fixed);
  if (!a.abandoned) {
    ed.display.viewport.originX = static_cast<int16_t>(a.pageColumn);
    ed.display.viewport.originY = static_cast<int16_t>(a.pageRow);
  }
  showMouse(ed);  // pickPageArea leaves it hidden
}

// Step 2 of the dialogue: the selection cut to the preview. False when nothing of it
// lies on the preview.
bool takeSelection(Editor& ed) {
  const SelectionState& s = ed.scan.selection;
  const OverviewFrame& f = ed.scan.overview;
  MergeState& m = ed.scan.merge;
  const auto right = static_cast<int16_t>(f.x0 + m.previewWidth);
  const auto bottom = static_cast<int16_t>(f.y0 + m.previewHeight);
  if (s.x1 >= right || s.y1 >= bottom) return false;
  const int16_t x1 = std::max(s.x1, f.x0), y1 = std::max(s.y1, f.y0);
  const int16_t x2 = std::min(s.x2, static_cast<int16_t>(right - 1));
  const int16_t y2 = std::min(s.y2, static_cast<int16_t>(bottom - 1));
  if (x1 >= x2 || y1 >= y2) return false;
  m.selectedX = static_cast<int16_t>(x1 - f.x0);
  m.selectedY = static_cast<int16_t>(y1 - f.y0);
  m.partWidth = static_cast<int16_t>(x2 - x1 + 1);
  m.partHeight = static_cast<int16_t>(y2 - y1 + 1);
  return true;
}

}  // namespace

PlacementClip clipPlacement(const OverviewFrame& f, int16_t x, int16_t y, int16_t partWidth,
                            int16_t partHeight) {
  PlacementClip c;
  const int32_t right = f.x0 + 316, bottom = f.y0 + f.height;
  int32_t w = partWidth, h = partHeight;
  if (x + w > right) w = right - x;
  if (y + h > bottom) h = bottom - y;
  int32_t cut = 0;
  int32_t row = y;
  if (y <= f.y0) {
    // Dragged above the overview: the top rows are cut and the rest drawn at y0.
    h = y + partHeight - f.y0;
    if (h <= 0) h = 2;
    h = std::min<int32_t>({h, partHeight, f.height});
    cut = std::max<int32_t>(0, std::min<int32_t>(partHeight - h, partHeight - 2));
    row = f.y0;
  }
  c.visibleWidth = static_cast<int16_t>(std::max<int32_t>(w, 0));
  c.visibleHeight = static_cast<int16_t>(std::max<int32_t>(h, 0));
  c.cutRows = static_cast<int16_t>(cut);
  c.drawnRow = static_cast<int16_t>(row);
  return c;
}

void drawPlacement(Editor& ed, int16_t x, int16_t y) {
  const OverviewFrame& f = ed.scan.overview;
  MergeState& m = ed.scan.merge;
  const PlacementClip c = clipPlacement(f, x, y, m.partWidth, m.partHeight);
  m.placeX = x;
  m.placeY = y;
  m.visibleWidth = c.visibleWidth;
  m.visibleHeight = c.visibleHeight;
  m.cutRows = c.cutRows;
  m.drawnRow = c.drawnRow;
  restoreScreenRect(ed, static_cast<int16_t>(f.x0 - 8), static_cast<int16_t>(f.y0 - 8), savedBytes,
                    static_cast<int16_t>(f.height + 11));
  drawPreviewRegion(ed, x, c.drawnRow, c.visibleWidth, c.visibleHeight, m.selectedX,
                    static_cast<int16_t>(m.selectedY + c.cutRows), static_cast<Combine>(m.combine));
  if (f.layout == OverviewLayout::left) refreshDetailPanel(ed);
}

void runMergeDialogue(Editor& ed, const MergeRequest& request) {
  SelectionState& s = ed.scan.selection;
  OverviewFrame& f = ed.scan.overview;
  const ScreenLayout& l = ed.display.layout;
  MergeState& m = ed.scan.merge;
  const bool panel = request.layout == OverviewLayout::left;
  f.layout = request.layout;
  m.source = static_cast<int16_t>(request.kind == MergeSourceKind::scanStrip ? StripSource::scanBuffer
                                                                             : StripSource::reducedImage);
  m.combine = static_cast<int16_t>(request.combine);
  m.clearWholeArea = request.kind != MergeSourceKind::scanStrip;
  m.previewWidth = request.previewWidth;
  m.previewHeight = request.previewHeight;
  m.fineX = m.fineY = m.adjustX = m.adjustY = 0;
  m.visibleWidth = m.visibleHeight = 0;

  // 1. The part to keep, selected in the preview.
  const int16_t margin = panel ? 4 : 0;
  s.width = static_cast<int16_t>(request.previewWidth - margin);
  s.height = static_cast<int16_t>(request.previewHeight - margin);
  if (selectArea(ed, SelectForm::overview) != 0 || !takeSelection(ed)) return finish(ed);

  // 2. The page overview to place it on.
  hideMouse(ed);
  if (m.clearWholeArea) {
    const DrawingWindow w = drawingWindow(ed);
    fillBytes(ed, w.x, w.y, w.widthBytes, w.height, 0x0000);
  } else {
    fillBytes(ed, static_cast<int16_t>(f.x0 - 8), static_cast<int16_t>(f.y0 - 1), savedBytes,
              static_cast<int16_t>(f.height + 1), 0x0000);
  }
  showStatusMessage(ed, mergeSelectedMessage);
  drawOverviewFrame(ed);
  saveOverview(ed);

  // 3. The placement, slowed down, with the detail panel when the layout has one.
  s.mayAbandon = true;
  s.placementMode = true;
  s.drawPlacement = drawPlacement;
  s.fineAdjust = panel ? adjustPlacement : nullptr;
  if (panel) {
    confineMouse(ed, f.x0, 315, l.drawTop, static_cast<int16_t>(overviewBottom(f) - l.drawTop),
                 static_cast<int16_t>(f.x0 + panelStartX), f.y0, CursorShow::keep);
    prepareDetailPanel(ed);
  }
  showMouse(ed);
  s.width = m.partWidth;
  s.height = m.partHeight;
  setMouseRatio(ed, slowRatioX, slowRatioY);
  const int16_t placed = selectArea(ed, SelectForm::overview);
  setMouseRatio(ed, normalRatioX, normalRatioY);
  s.mayAbandon = false;
  s.placementMode = false;
  s.drawPlacement = nullptr;
  s.fineAdjust = nullptr;
  if (placed != 0 || m.visibleWidth < 2 || m.visibleHeight < 2) return finish(ed);

  // 4. The merge, from the source position the placement drew last.
  if (m.clearWholeArea) showStatusMessage(ed, waitingToMergeMessage);
  mergeIntoPage(ed, ed.scan.transfer.sourceX, ed.scan.transfer.sourceY, static_cast<int16_t>(s.x1 - f.x0),
                static_cast<int16_t>(s.y1 - f.y0), m.visibleWidth, m.visibleHeight, request.combine,
                static_cast<StripSource>(m.source), m.fineX, m.fineY);

  // 5. Where to look at the result.
  chooseView(ed);
  finish(ed);
}

}  // namespace tess
