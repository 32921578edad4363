#include "formats/ocr/ocr_writer.h"

#include <array>
#include <cstring>

#include "formats/ocr/ocr_layout.h"

namespace tess {

bool encodeOcrImage(const pc::Memory& memory, const PageRect& rect, ByteSink& out) {
  if (!fitsPage(rect)) return false;
  std::array<uint8_t, ocr::headerBytes> header{};
  std::memcpy(header.data(), ocr::signature, ocr::signatureBytes);
  std::memset(header.data() + ocr::markAt, 0xFF, ocr::markBytes);
  if (!out.writeAll(header.data(), header.size())) return false;
  PageRowSource source(memory, rect);
  const uint16_t w = rect.rowBytes();
  constexpr std::size_t at = ocr::recordHeaderBytes;
  std::array<uint8_t, at + page::bytesPerRow> record;
  record[0] = 0;
  record[1] = 0;
  record[2] = static_cast<uint8_t>(w);
  for (uint16_t i = 0; i < rect.rows; ++i) {
    source.readRow(record.data() + at);
    for (uint16_t b = 0; b < w; ++b) record[at + b] = static_cast<uint8_t>(~record[at + b]);
    if (!out.writeAll(record.data(), at + w)) return false;
  }
  const uint8_t end[ocr::recordHeaderBytes] = {ocr::endByte, ocr::endByte, ocr::endByte};
  return out.writeAll(end, sizeof end);
}

}  // namespace tess
