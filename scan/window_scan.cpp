/*
 * Runs a window or overlap scan from start to merge: it places and builds the overview, captures a
 * strip into the ScanBuffer, shows its preview at the overview's corner and hands over to the
 * merge dialogue. The overview is placed first because its position sets where the border, the
 * cursor limits and the preview go. A failed capture or a strip too short for a preview ends with
 * the normal view redrawn.
 */
#include "scan/window_scan.h"

#include "display/input.h"
#include "display/raster.h"
#include "display/viewport.h"
#include "scan/capture.h"
#include "scan/merge_dialogue.h"
#include "scan/overview.h"
#include "scan/prompt_box.h"
#include "scan/reduced_image.h"
#include "ui/editor.h"
#include "ui/messages.h"
#include "ui/scroll_indicators.h"
#include "ui/status_line.h"

namespace tess {
namespace {

void whiteFrame(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  drawBox(ed, boxFrameOnly, x1, y1, x2, y2, 0, BoxInk{});
}

void redrawView(Editor& ed) {
  showViewport(ed);
  drawScrollIndicators(ed);
}

}  // namespace

int16_t shownPreviewWidth(uint16_t scanWidth) {
  const auto width = static_cast<int16_t>(scanWidth / 4);
  return width >= 316 ? static_cast<int16_t>(314) : width;
}

void runWindowScan(Editor& ed, int16_t overlap) {
  MergeState& m = ed.scan.merge;
  // Stops an earlier merge's fine offsets from carrying over into this one.
  m.fineX = m.fineY = 0;
  placeOverview(ed, OverviewLayout::left);
  buildOverview(ed);
  const OverviewFrame& f = ed.scan.overview;

  const DrawingWindow w = drawingWindow(ed);
  fillBytes(ed, w.x, w.y, w.widthBytes, w.height, 0xFFFF);
  drawPromptBox(ed, PromptPurpose::scan);
  const uint16_t scanWidth = ed.scan.settings.scanWidth;
  const int16_t result = captureScan(ed, w.x, w.y, static_cast<uint16_t>(w.widthBytes),
                                     static_cast<uint16_t>(w.height), scanWidth, CaptureTarget::scanBuffer);
  if (result == 0) {
    reportError(ed, dmaCheckErrorMessage);
    return redrawView(ed);
  }

  fillBytes(ed, w.x, w.y, w.widthBytes, w.height, 0x0000);
  whiteFrame(ed, static_cast<int16_t>(f.x0 - 2), static_cast<int16_t>(f.y0 - 2),
             static_cast<int16_t>(f.x0 + 317), static_cast<int16_t>(f.y0 + f.height + 1));
  confineMouse(ed, static_cast<int16_t>(f.x0 + 4), 316, f.y0, static_cast<int16_t>(f.height - 1), f.x0, f.y0,
               CursorShow::keep);
  // 0 means too few lines were captured; the black area and its frame are then replaced by the
  // page view.
  if (makeStripPreview(ed, StripSource::scanBuffer) == 0) return redrawView(ed);

  showStatusMessage(ed, selectImageDataMessage);
  // Narrowed for drawing, while the dialogue gets the real quarter width: 1264 pixels are drawn
  // 314 wide but passed on as 316.
  const int16_t shownWidth = shownPreviewWidth(scanWidth);
  const auto rows = static_cast<int16_t>(ed.scan.preview.rows);
  drawPreviewRegion(ed, f.x0, f.y0, shownWidth, rows, 0, 0, Combine::replace);
  runMergeDialogue(ed, {MergeSourceKind::scanStrip, overlap == 1 ? Combine::overlay : Combine::replace,
                        OverviewLayout::left, static_cast<int16_t>(scanWidth / 4), rows});
}

}  // namespace tess
