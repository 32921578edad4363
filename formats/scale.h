#pragma once
#include "formats/picture.h"

namespace formats {

// The picture scaled by `factor` (both directions): a grey one averaged over each new
// pixel's area, a line-art one black where at least half the area is black (area
// coverage, not dropped rows). Its resolution follows, so that it keeps its size on
// paper.
sys::Result<Picture> scaled(const Picture& p, double factor);

// The factor that fits a picture of width x height into the page's, aspect kept (1
// when it fits already).
double fitFactor(int width, int height, int pageWidth, int pageHeight);

}  // namespace formats
