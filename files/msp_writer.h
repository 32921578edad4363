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

// Windows Paint MSP, uncompressed: a 32-byte header ("DanM", width, height, the
// checksum word at 24) and the rows unchanged (1 = white).
// False when a write came back short or no page holds the rectangle.
bool encodeMspImage(const pc::Memory& memory, const PageRect& rect, ByteSink& out);

// The editor's writer: 0, or after a failed write its message, the stream closed, the
// bell, a click and -1.
int16_t writeMspImage(Editor& ed, FarAddress source, uint16_t widthPixels, uint16_t rows, pc::DosStream& out);

}  // namespace tess
