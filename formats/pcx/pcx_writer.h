#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/byte_io.h"
#include "formats/row_source.h"

namespace pc {
class Memory;
}  // namespace pc

namespace tess {

// The 128-byte PCX header as the editor writes it, which depends on the display
// adapter the file is saved on (version, palette, planes and the byte at 68).
std::array<uint8_t, 128> pcxHeader(uint16_t adapter, uint16_t right, uint16_t bottom);

// One plane line run-length encoded: runs of equal bytes of at most 63; a run of two
// or more, or a single byte with both top bits set, becomes C0h + n and the byte.
// `out` must hold 2 x count bytes. Returns the encoded length.
std::size_t encodePcxLine(const uint8_t* bytes, std::size_t count, uint8_t* out);

// The header and each row once per plane, the page bytes unchanged (1 = white).
// False when a write came back short or no page holds the rectangle.
bool encodePcxImage(const pc::Memory& memory, const PageRect& rect, uint16_t adapter, ByteSink& out);

}  // namespace tess
