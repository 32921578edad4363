#pragma once
// What the fuzz targets of the picture readers do with a picture that was read.
#include <vector>

#include "convert/lineart.h"
#include "convert/readers.h"
#include "convert/writers.h"

inline void exercisePicture(convert::Picture& p) {
  convert::makeLineArt(p, std::nullopt, convert::Halftone::dither);
  if (p.width <= 1264 && p.height <= 1242) convert::encodeEditorFormat(convert::OutputFormat::tif, p, {});
}

inline void exercisePicture(std::vector<convert::Picture>& pages) {
  for (convert::Picture& p : pages) exercisePicture(p);
}

// The target of one reader: a picture or a one-line Error, never a read outside the
// file; what it reads is made line art and written as the editor's TIFF when it fits.
#define PICTURE_FUZZ_TARGET(reader)                                      \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    try {                                                                \
      auto read = convert::reader({data, size});                         \
      exercisePicture(read);                                             \
    } catch (const convert::Error&) {                                    \
    }                                                                    \
    return 0;                                                            \
  }
