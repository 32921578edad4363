// The OCR input file: a 16384-byte header starting "MS-200", then per row 00 00 W and
// W bytes (ink a set bit), then FF FF FF. The width is only known from the rows.
#include <cstring>

#include "formats/detail/byte_reader.h"
#include "formats/ocr/ocr_layout.h"
#include "formats/readers.h"

namespace formats {

sys::Result<Picture> readOcr(std::span<const uint8_t> bytes) {
  namespace ocr = tess::ocr;
  if (bytes.size() < ocr::headerBytes || std::memcmp(bytes.data(), ocr::signature, ocr::signatureBytes) != 0)
    return sys::fail("not an OCR file");
  ByteReader in(bytes, ocr::headerBytes);
  std::vector<const uint8_t*> rows;
  std::size_t rowBytes = 0;
  for (;;) {
    const uint8_t a = in.u8();
    const uint8_t b = in.u8();
    const uint8_t w = in.u8();
    if (in.ranOut()) return endsEarly();
    if (a == ocr::endByte && b == ocr::endByte && w == ocr::endByte) break;
    if (a != 0 || b != 0 || w == 0) return sys::fail("broken OCR row record");
    if (rowBytes == 0) rowBytes = w;
    if (w != rowBytes) return sys::fail("the rows of the OCR file differ in length");
    const std::span<const uint8_t> row = in.take(w);
    if (in.ranOut()) return endsEarly();
    rows.push_back(row.data());
  }
  if (const sys::Status size = checkSize(static_cast<long>(rowBytes * 8), static_cast<long>(rows.size())); !size)
    return size.failure();
  sys::Result<Picture> blank = blankLineArt(static_cast<int>(rowBytes * 8), static_cast<int>(rows.size()));
  if (!blank) return blank.failure();
  Picture p = std::move(blank.value());
  for (std::size_t y = 0; y < rows.size(); ++y) {
    uint8_t* out = p.row(static_cast<int>(y));
    for (std::size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(~rows[y][i]);
  }
  return p;
}

}  // namespace formats
