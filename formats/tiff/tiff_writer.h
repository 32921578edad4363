#pragma once
#include <cstdint>

#include "formats/byte_io.h"
#include "formats/row_source.h"
#include "formats/tiff/tiff_layout.h"

namespace pc {
class Memory;
}  // namespace pc

namespace tess {

// Size of the block before the rows: header, directory, the strip offset and byte
// count arrays and the two resolutions (258 + 8 x rowCount).
constexpr uint32_t tiffHeaderBytes(uint16_t rowCount) {
  return tiff::HeaderFields{0, rowCount, 300, 0}.headerBytes();
}

// An uncompressed one-bit TIFF file of the rectangle, one strip per row, the header
// block in one write and each row in one write. False when a write came back short
// or no page holds the rectangle.
bool encodeTiffImage(const pc::Memory& memory, const PageRect& rect, uint32_t pageTagValue, ByteSink& out);

}  // namespace tess
