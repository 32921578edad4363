#pragma once
#include <cstdint>

#include "files/byte_io.h"
#include "files/row_source.h"

namespace pc {
class DosStream;
class Memory;
}  // namespace pc

namespace tess {

struct Editor;

// Size of the block before the rows: header, directory, the strip offset and byte
// count arrays and the two resolutions.
constexpr uint32_t tiffHeaderBytes(uint16_t rowCount) { return 258u + 8u * rowCount; }

// An uncompressed one-bit TIFF file of the rectangle, one strip per row, the header
// block in one write and each row in one write. False when a write came back short
// or no page holds the rectangle.
bool encodeTiffImage(const pc::Memory& memory, const PageRect& rect, uint32_t pageTagValue, ByteSink& out);

// The editor's writer: 0 when every byte was written; otherwise the disk-full or
// write-error message, the stream closed, the bell, a click, and -1.
int16_t writeTiffImage(Editor& ed, FarAddress source, uint16_t widthPixels, uint16_t rowCount, pc::DosStream& out);

}  // namespace tess
