#pragma once
#include <cstddef>
#include <cstdint>

#include "formats/byte_io.h"
#include "formats/row_source.h"

namespace pc {
class Memory;
}  // namespace pc

namespace tess {

// One CUT line for a row of widthPixels page pixels: the 16-bit count of the bytes
// after it, run codes (80h + n and a value: n equal pixels; n without the high bit:
// n single values) and a 0. A pixel becomes FFh when white, 00h when black. Returns
// the line's length; `out` must hold cutLineCapacity(widthPixels) bytes: a pixel
// costs at most two bytes (a single one after a run opens a group of its own).
constexpr std::size_t cutLineCapacity(uint16_t widthPixels) { return 3u + 2u * widthPixels; }
std::size_t encodeCutLine(const uint8_t* row, uint16_t widthPixels, uint8_t* out);

// The header (width, height, 0) and one line per row. False when a write came back
// short or no page holds the rectangle.
bool encodeCutImage(const pc::Memory& memory, const PageRect& rect, ByteSink& out);

}  // namespace tess
