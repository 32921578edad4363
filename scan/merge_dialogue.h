#pragma once
#include <cstdint>

#include "scan/detail/bitblt_rows.h"
#include "scan/state.h"

namespace tess {

struct Editor;

// Where the merged picture comes from. A scanned strip lives in the ScanBuffer; a
// condensed page and a retrieved picture in the ReducedImage, and they take the whole
// drawing area for the placement.
enum class MergeSourceKind : uint8_t { scanStrip = 0, condensed = 1, retrieved = 2 };

struct MergeRequest {
  MergeSourceKind kind = MergeSourceKind::scanStrip;
  Combine combine = Combine::replace;
  OverviewLayout layout = OverviewLayout::left;  // left: with the detail panel
  int16_t previewWidth = 0, previewHeight = 0;   // PW, PH
};

// The caller has placed the overview for the layout, drawn the source's preview at
// (x0, y0) and shown the "select image data" prompt. The user selects a part of the
// preview, drags it over the page overview (and, with the detail panel, adjusts it
// to the pixel), it is merged into the PageBuffer and the user picks the view area.
// Every ending redraws the viewport and the scroll indicators; the cursor's show
// count is left as it was on entry.
void runMergeDialogue(Editor& ed, const MergeRequest& request);

// The placement at cursor position (x, y): the overview restored from the ScreenSave,
// the visible part of the selected preview drawn over it, the detail panel refreshed.
void drawPlacement(Editor& ed, int16_t x, int16_t y);

// The visible size of a part placed at (x, y) and the preview rows cut off at the top.
struct PlacementClip {
  int16_t visibleWidth = 0, visibleHeight = 0, cutRows = 0, drawnRow = 0;
};
PlacementClip clipPlacement(const OverviewFrame& f, int16_t x, int16_t y, int16_t partWidth,
                            int16_t partHeight);

}  // namespace tess
