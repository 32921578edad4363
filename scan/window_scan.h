#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// "Window Scan" (overlap 0) and "Overlap Scan" (overlap 1) are runWindowScan: a
// strip at the chosen width into the ScanBuffer, its preview, and
// the merge dialogue with the detail panel, replacing or overlaying the page.

// The strip preview's width on the screen: a full-width strip's 316 preview pixels
// are drawn 2 narrower so that they stay inside the frame.
int16_t shownPreviewWidth(uint16_t scanWidth);

// Window Scan (overlap 0) or Overlap Scan (1) at the chosen width, cursor hidden.
void runWindowScan(Editor& ed, int16_t overlap);

}  // namespace tess
