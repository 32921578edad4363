#include "formats/msp/msp_writer.h"

#include <array>
#include <cstring>

#include "formats/msp/msp_layout.h"

namespace tess {

bool encodeMspImage(const pc::Memory& memory, const PageRect& rect, ByteSink& out) {
  if (!fitsPage(rect)) return false;
  std::array<uint8_t, msp::headerBytes> header{};
  std::memcpy(header.data(), msp::plainSignature, msp::signatureBytes);
  header[msp::width] = static_cast<uint8_t>(rect.widthPixels);
  header[msp::width + 1] = static_cast<uint8_t>(rect.widthPixels >> 8);
  header[msp::height] = static_cast<uint8_t>(rect.rows);
  header[msp::height + 1] = static_cast<uint8_t>(rect.rows >> 8);
  // Of the twelve words the checksum covers only the first four are not zero.
  header[msp::checksum] = static_cast<uint8_t>(header[0] ^ header[2] ^ header[4] ^ header[6]);
  header[msp::checksum + 1] = static_cast<uint8_t>(header[1] ^ header[3] ^ header[5] ^ header[7]);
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
