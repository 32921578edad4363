#pragma once
// What the fuzz targets of the picture readers do with a picture that was read.
#include <vector>

#include "convert/lineart.h"
#include "convert/writers.h"

inline void exercisePicture(convert::Picture& p) {
  convert::makeLineArt(p, std::nullopt, convert::Halftone::dither);
  if (p.width <= 1264 && p.height <= 1242) convert::encodeEditorFormat(convert::OutputFormat::tif, p, {});
}

inline void exercisePicture(std::vector<convert::Picture>& pages) {
  for (convert::Picture& p : pages) exercisePicture(p);
}
