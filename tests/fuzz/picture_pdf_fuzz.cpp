// The PDF writer on what the readers make of arbitrary bytes, at arbitrary resolutions:
// the first 16 bytes are the picture's two resolutions (any double: nothing, tiny,
// huge, not a number), the rest a picture file; bytes that are no picture give a blank
// page of a size they choose. A PDF or a one-line reason, never a crash.
#include <cstring>

#include "formats/pdf/pdf_writer.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16) return 0;
  double dpi[2];
  std::memcpy(dpi, data, sizeof dpi);
  const std::span<const uint8_t> file(data + 16, size - 16);
  std::vector<formats::Picture> pages;
  if (auto read = formats::readPictures(file)) {
    pages = std::move(*read);
  } else if (file.size() >= 2) {
    auto blank = formats::blankLineArt(1 + file[0] * 4, 1 + file[1] * 4);
    if (blank) pages.push_back(std::move(*blank));
  }
  for (formats::Picture& p : pages) {
    formats::makeLineArt(p, std::nullopt, formats::Halftone::threshold);
    p.dpiX = dpi[0];
    p.dpiY = dpi[1];
  }
  if (pages.empty()) return 0;
  std::vector<std::string> notes;
  (void)formats::encodePdf(pages, &notes);
  return 0;
}
