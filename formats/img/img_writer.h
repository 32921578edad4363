#pragma once
#include <cstdint>

#include "formats/byte_io.h"
#include "formats/row_source.h"

namespace pc {
class Memory;
}  // namespace pc

namespace tess {

// GEM Paint IMG: a 16-byte header (version 1, 8 words, one plane, pattern length 2,
// the size low byte first where GEM puts the pixel size, then the size high byte
// first) and per row a bit-string record 80h, W and the W row bytes complemented
// (1 = black).
// False when a write came back short or no page holds the rectangle.
bool encodeImgImage(const pc::Memory& memory, const PageRect& rect, ByteSink& out);

}  // namespace tess
