#include "formats/tiff/tiff_writer.h"

#include <array>

#include "formats/tiff/tiff_layout.h"

namespace tess {

bool encodeTiffImage(const pc::Memory& memory, const PageRect& rect, uint32_t pageTagValue, ByteSink& out) {
  if (!fitsPage(rect)) return false;
  const tiff::HeaderFields fields{rect.widthPixels, rect.rows, 300, pageTagValue};
  // Large enough for a whole page's rows, and zero-filled.
  std::array<uint8_t, tiffHeaderBytes(page::height)> header{};
  tiff::layOutHeader(fields, header.data());
  if (!out.writeAll(header.data(), fields.headerBytes())) return false;

  const uint32_t rows = rect.rows, rowBytes = rect.rowBytes();
  PageRowSource source(memory, rect);
  std::array<uint8_t, page::bytesPerRow> row;
  for (uint32_t i = 0; i < rows; ++i) {
    source.readRow(row.data());
    if (!out.writeAll(row.data(), rowBytes)) return false;
  }
  return true;
}

}  // namespace tess
