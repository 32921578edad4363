#include "formats/msp/msp_writer.h"

#include <array>

namespace tess {

bool encodeMspImage(const pc::Memory& memory, const PageRect& rect, ByteSink& out) {
  if (!fitsPage(rect)) return false;
  std::array<uint8_t, 32> header{'D', 'a', 'n', 'M'};
  header[4] = static_cast<uint8_t>(rect.widthPixels);
  header[5] = static_cast<uint8_t>(rect.widthPixels >> 8);
  header[6] = static_cast<uint8_t>(rect.rows);
  header[7] = static_cast<uint8_t>(rect.rows >> 8);
  // The checksum word is the exclusive-or of the first twelve header words, of which
  // only the first four are not zero.
  header[24] = static_cast<uint8_t>(header[0] ^ header[2] ^ header[4] ^ header[6]);
  header[25] = static_cast<uint8_t>(header[1] ^ header[3] ^ header[5] ^ header[7]);
  if (!out.writeAll(header.data(), header.size())) return false;
  PageRowSource source(memory, rect);
  std::array<uint8_t, page::bytesPerRow> row;
  for (uint16_t i = 0; i < rect.rows; ++i) {
    source.readRow(row.data());
    if (!out.writeAll(row.data(), rect.rowBytes())) return false;
  }
  return true;
}

}  // namespace tess
