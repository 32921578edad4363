#pragma once
#include <cstdint>

#include "formats/byte_io.h"
#include "formats/row_source.h"

namespace pc {
class Memory;
}  // namespace pc

namespace tess {

// Windows Paint MSP, uncompressed: a 32-byte header ("DanM", width, height, the
// checksum word at 24) and the rows unchanged (1 = white).
// False when a write came back short or no page holds the rectangle.
bool encodeMspImage(const pc::Memory& memory, const PageRect& rect, ByteSink& out);

}  // namespace tess
