#pragma once
// What the fuzz targets of the picture readers do with a picture that was read.
#include <vector>

#include "formats/lineart.h"
#include "formats/readers.h"
#include "formats/writers.h"

inline void exercisePicture(formats::Picture& p) {
  formats::makeLineArt(p, std::nullopt, formats::Halftone::dither);
  if (p.width <= 1264 && p.height <= 1242) (void)formats::encodeEditorFormat(formats::OutputFormat::tif, p, {});
}

inline void exercisePicture(std::vector<formats::Picture>& pages) {
  for (formats::Picture& p : pages) exercisePicture(p);
}

// The target of one reader: a picture or a one-line reason, never a read outside the
// file; what it reads is made line art and written as the editor's TIFF when it fits.
#define PICTURE_FUZZ_TARGET(reader)                                      \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    auto read = formats::reader({data, size});                           \
    if (read) exercisePicture(*read);                                    \
    return 0;                                                            \
  }
