#pragma once
#include <cstdint>
#include <vector>

#include "formats/picture.h"

namespace formats {

// The rows of a line-art page as one CCITT Group 4 stream (T.6, ending with EOFB), ink
// coded as black: what a PDF image's CCITTFaxDecode filter takes with /K -1.
sys::Result<std::vector<uint8_t>> encodeG4Strip(const Picture& page);

}  // namespace formats
