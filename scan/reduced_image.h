#pragma once
#include <cstdint>

#include "scan/bitblt.h"

namespace tess {

struct Editor;

enum class DecimateTarget : int16_t { reducedImage = 0, overviewImage = 1 };

// Keeps page pixels 0, xFactor, 2 xFactor, ... of page rows 0, yFactor, ... in the
// target. 0 when nothing was done (both factors 1, or a factor below 1), else -1.
// The ReducedImage target sets its geometry record; the OverviewImage target sets
// overviewRows and leaves the ReducedImage's record alone.
int16_t makeDecimatedCopy(Editor& ed, int16_t xFactor, int16_t yFactor, DecimateTarget target);

// Drops page columns xFactor - 1, 2 xFactor - 1, ... and rows yFactor - 1, ... into
// the ReducedImage. 0 when nothing was done (both factors above 10, or a factor
// below 2), else -1. Rows that would not fit the ReducedImage's 128 KB are left out.
int16_t makeThinnedCopy(Editor& ed, int16_t xFactor, int16_t yFactor);

// The 4:1 preview (every 4th pixel, every overviewRowFactor-th row) of the ScanBuffer
// strip or the ReducedImage into the StripPreview. 0 when the source is the ScanBuffer
// and it holds 9 lines or fewer, else -1.
int16_t makeStripPreview(Editor& ed, StripSource source);

// The retrieve flow's record of the picture it loaded into the ReducedImage.
void setReducedImageGeometry(Editor& ed, uint16_t rows, uint16_t width, uint16_t segmentBytes,
                             uint16_t rowBytes, uint16_t rowsPerSegment);

// The thinned copy's row width for a factor: 1264 - 1264 / xFactor.
constexpr int32_t thinnedWidth(int32_t xFactor) { return 1264 - 1264 / xFactor; }

}  // namespace tess
