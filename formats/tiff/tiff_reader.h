#pragma once
#include <cstdint>
#include <optional>

#include "display/state.h"
#include "formats/byte_io.h"
#include "formats/row_source.h"

namespace pc {
class Memory;
}  // namespace pc

namespace tess {

// The format errors of the reader, as StatusMessage numbers.
enum : int16_t {
  tiffNotTiff = 46,      // header is not "II", 42, directory at 8
  tiffTagError = 47,     // first entry is not tag 255
  tiffTypeError = 48,    // first entry is not SHORT
  tiffLengthError = 49,  // first entry count is not 1; the directory runs past the end
  tiffValueError = 50,   // first entry value is not 1; no usable image in the directory
};

// What the directory gave: a message number (0 when the file is usable), the size,
// and tag 285 when the directory has it.
struct TiffDirectory {
  int16_t message = 0;
  uint16_t width = 0;
  uint16_t rows = 0;
  std::optional<uint32_t> pageTag;
};

// Reads the header and the directory from the start of `in` and leaves it at the
// first byte of the first image row. Only forward reads: a strip that lies behind
// the position read so far, or past the end of the file, is a value error.
TiffDirectory parseTiffDirectory(ByteSource& in);

// Where loaded rows go; the row steps are the PageBuffer's and the ReducedImage's.
enum class RowDestination : uint8_t {
  page,         // rowBytes read and stored per row
  pageClipped,  // fileRowBytes read, the leftmost rowBytes stored
  merge,        // fileRowBytes read, rowBytes stored, rows of rowBytes in the ReducedImage
};

// Copies rowCount rows from `in`. Writes only inside the PageBuffer or the
// ReducedImage of `work`; the parts of rows that fall outside are dropped. -1 when
// no row buffer fits a file row or the file holds fewer rows than asked (then
// nothing is stored), else 0.
int16_t loadRows(pc::Memory& memory, const WorkMemory& work, RowDestination kind, FarAddress start,
                 uint16_t widthPixels, uint16_t rowCount, uint16_t fileRowBytes, ByteSource& in);

}  // namespace tess
