#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/picture.h"

namespace formats {

// The rows of a line-art page as one CCITT Group 4 stream (T.6, ending with EOFB), ink
// coded as black: what a PDF image's CCITTFaxDecode filter takes with /K -1.
sys::Result<std::vector<uint8_t>> encodeG4Strip(const Picture& page);

}  // namespace formats

namespace formats {

// A TIFF file of one page already coded as a PDF image wants it: one G4 strip, one bit a
// pixel, ink as the set bit (min-is-white), the first pixel in the top bit.
struct G4Page {
  int width = 0, height = 0;
  double dpiX = 0, dpiY = 0;
  std::vector<uint8_t> strip;
};

// That page with its strip as it stands, once the strip was decoded whole without an
// error (a broken strip is not copied into a file); nothing for any other file.
std::optional<G4Page> g4PageOf(std::span<const uint8_t> file);

}  // namespace formats
