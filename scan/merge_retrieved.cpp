/*
 * Turns the picture waiting in the ReducedImage into a preview at the overview's corner and hands
 * its size to the merge dialogue, which does the selecting, placing and merging.
 */
#include "scan/merge_retrieved.h"

#include <algorithm>

#include "display/input.h"
#include "display/raster.h"
#include "display/viewport.h"
#include "scan/merge_dialogue.h"
#include "scan/overview.h"
#include "scan/reduced_image.h"
#include "ui/editor.h"

namespace tess {

int16_t retrievedPreviewWidth(uint16_t pictureWidth) {
  // A 1264-pixel picture fills the 316 columns exactly; 2000 / 4 = 500 is cut to 316.
  return static_cast<int16_t>(std::min<int32_t>(pictureWidth / 4, 316));
}

void mergeRetrievedPicture(Editor& ed, int16_t combine, uint16_t pictureWidth) {
  MergeState& m = ed.scan.merge;
  m.fineX = m.fineY = 0;
  placeOverview(ed, OverviewLayout::left);
  const OverviewFrame& f = ed.scan.overview;
  hideMouse(ed);
  confineMouse(ed, static_cast<int16_t>(f.x0 + 4), 316, f.y0, static_cast<int16_t>(f.height - 1), f.x0, f.y0,
               CursorShow::keep);
  makeStripPreview(ed, StripSource::reducedImage);
  const int16_t pw = retrievedPreviewWidth(pictureWidth);
  const auto ph = static_cast<int16_t>(ed.scan.preview.rows);
  const DrawingWindow w = drawingWindow(ed);
  // The whole drawing area is cleared before the preview and its frame go on, since the fill would
  // wipe them.
  fillBytes(ed, w.x, w.y, w.widthBytes, w.height, 0x0000);
  drawPreviewRegion(ed, f.x0, f.y0, pw, ph, 0, 0, Combine::replace);
  drawBox(ed, boxFrameOnly, static_cast<int16_t>(f.x0 - 2), static_cast<int16_t>(f.y0 - 2),
          static_cast<int16_t>(f.x0 + 317), static_cast<int16_t>(f.y0 + f.height + 1), 0, BoxInk{});
  showMouse(ed);
  // Every combine value but 1 ends up as replace.
  runMergeDialogue(ed, {MergeSourceKind::retrieved, combine == 1 ? Combine::overlay : Combine::replace,
                        OverviewLayout::left, pw, ph});
}

}  // namespace tess
