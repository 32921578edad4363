#include <zlib.h>

#include <string>

#include "formats/pdf/pdf_writer.h"

namespace formats {

// The fastest level: the pages are mostly white, and a printer's job is waited for.
sys::Result<std::vector<uint8_t>> flateRows(std::span<const uint8_t> rows) {
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> out(size);
  const int status = compress2(out.data(), &size, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_SPEED);
  if (status != Z_OK)
    return sys::fail("cannot compress a page for the PDF file (zlib status " + std::to_string(status) + ")");
  out.resize(size);
  return out;
}

}  // namespace formats
