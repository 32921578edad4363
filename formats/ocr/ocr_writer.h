#pragma once
#include <cstdint>

#include "formats/byte_io.h"
#include "formats/row_source.h"

namespace pc {
class Memory;
}  // namespace pc

namespace tess {

// The OCR input file: a 16384-byte header ("MS-200", FF FF at 32, zeros), per row
// 00 00 W and the W row bytes complemented (1 = black), and FF FF FF at the end.
// False when a write came back short or no page holds the rectangle.
bool encodeOcrImage(const pc::Memory& memory, const PageRect& rect, ByteSink& out);

}  // namespace tess
