#include <zlib.h>

#include <string>

#include "host/virtual_printer_pdf.h"

namespace host::vprint {

// The fastest level: the pages are mostly white, and a printer's job is waited for.
bool flateRows(std::span<const uint8_t> rows, std::vector<uint8_t>& out, std::string* error) {
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  out.resize(size);
  const int status = compress2(out.data(), &size, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_SPEED);
  if (status != Z_OK) {
    out.clear();
    if (error) *error = "cannot compress a page for the PDF file (zlib status " + std::to_string(status) + ")";
    return false;
  }
  out.resize(size);
  return true;
}

}  // namespace host::vprint
