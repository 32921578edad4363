#include "formats/img/img_writer.h"

#include <array>

#include "formats/img/img_layout.h"

namespace tess {

bool encodeImgImage(const pc::Memory& memory, const PageRect& rect, ByteSink& out) {
  if (!fitsPage(rect)) return false;
  const auto wLo = static_cast<uint8_t>(rect.widthPixels), wHi = static_cast<uint8_t>(rect.widthPixels >> 8);
  const auto hLo = static_cast<uint8_t>(rect.rows), hHi = static_cast<uint8_t>(rect.rows >> 8);
  const uint8_t header[16] = {0, 1, 0, 8, 0, 1, 0, 2, wLo, wHi, hLo, hHi, wHi, wLo, hHi, hLo};
  if (!out.writeAll(header, sizeof header)) return false;
  PageRowSource source(memory, rect);
  const uint16_t w = rect.rowBytes();
  std::array<uint8_t, 2 + page::bytesPerRow> record;
  record[0] = img::literalRun;
  record[1] = static_cast<uint8_t>(w);
  for (uint16_t i = 0; i < rect.rows; ++i) {
    source.readRow(record.data() + 2);
    for (uint16_t b = 0; b < w; ++b) record[2 + b] = static_cast<uint8_t>(~record[2 + b]);
    if (!out.writeAll(record.data(), 2u + w)) return false;
  }
  return true;
}

}  // namespace tess
