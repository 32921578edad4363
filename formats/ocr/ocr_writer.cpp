#include "formats/ocr/ocr_writer.h"

#include <array>
#include <cstring>

namespace tess {
namespace {

constexpr std::size_t headerBytes = 16384;

}  // namespace

bool encodeOcrImage(const pc::Memory& memory, const PageRect& rect, ByteSink& out) {
  if (!fitsPage(rect)) return false;
  std::array<uint8_t, headerBytes> header{};
  std::memcpy(header.data(), "MS-200", 6);
  header[32] = 0xFF;
  header[33] = 0xFF;
  if (!out.writeAll(header.data(), header.size())) return false;
  PageRowSource source(memory, rect);
  const uint16_t w = rect.rowBytes();
  std::array<uint8_t, 3 + page::bytesPerRow> record;
  record[0] = 0;
  record[1] = 0;
  record[2] = static_cast<uint8_t>(w);
  for (uint16_t i = 0; i < rect.rows; ++i) {
    source.readRow(record.data() + 3);
    for (uint16_t b = 0; b < w; ++b) record[3 + b] = static_cast<uint8_t>(~record[3 + b]);
    if (!out.writeAll(record.data(), 3u + w)) return false;
  }
  const uint8_t end[3] = {0xFF, 0xFF, 0xFF};
  return out.writeAll(end, sizeof end);
}

}  // namespace tess
