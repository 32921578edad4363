// Windows Paint MSP: a 32-byte header, "DanM" (rows stored as they are) or "LinS"
// (after the header a table of each row's length, the rows run-length encoded: 00 n v
// for n bytes v, n and n bytes otherwise), the width and height at 4 and 6. A set
// bit is white.
#include <algorithm>
#include <cstring>

#include "formats/detail/byte_reader.h"
#include "formats/msp/msp_layout.h"
#include "formats/readers.h"

namespace formats {

sys::Result<Picture> readMsp(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  namespace msp = tess::msp;
  const std::span<const uint8_t> header = in.take(msp::headerBytes);
  if (in.ranOut()) return endsEarly();
  const uint8_t* h = header.data();
  const bool plain = std::memcmp(h, msp::plainSignature, msp::signatureBytes) == 0;
  if (!plain && std::memcmp(h, msp::encodedSignature, msp::signatureBytes) != 0)
    return sys::fail("not an MSP picture");
  const int width = h[msp::width] | h[msp::width + 1] << 8;
  const int height = h[msp::height] | h[msp::height + 1] << 8;
  if (const sys::Status size = checkSize(width, height); !size) return size.failure();
  const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
  if (in.left() < (plain ? rowBytes * static_cast<std::size_t>(height) : 2 * static_cast<std::size_t>(height)))
    return endsEarly();
  sys::Result<Picture> blank = blankLineArt(width, height);
  if (!blank) return blank.failure();
  Picture p = std::move(blank.value());
  const std::size_t stride = p.stride();
  if (plain) {
    const std::span<const uint8_t> rows = in.take(p.bits.size());
    if (in.ranOut()) return endsEarly();
    std::memcpy(p.bits.data(), rows.data(), p.bits.size());
    whitenPadding(p);
    return p;
  }
  std::vector<std::size_t> lengths(static_cast<std::size_t>(height));
  for (std::size_t& n : lengths) n = in.le16();
  for (int y = 0; y < height; ++y) {
    uint8_t* out = p.row(y);
    const std::size_t length = lengths[static_cast<std::size_t>(y)];
    // A row of length 0 is white.
    if (length == 0) continue;
    ByteReader line(in.take(length));
    if (in.ranOut()) return endsEarly();
    std::size_t at = 0;
    while (!line.atEnd() && at < stride) {
      const uint8_t n = line.u8();
      if (n == msp::runMark) {
        const std::size_t count = std::min<std::size_t>(line.u8(), stride - at);
        const uint8_t v = line.u8();
        if (line.ranOut()) return endsEarly();
        std::fill_n(out + at, count, v);
        at += count;
      } else {
        const std::size_t count = std::min<std::size_t>(n, stride - at);
        const std::span<const uint8_t> literal = line.take(n);
        if (line.ranOut()) return endsEarly();
        std::memcpy(out + at, literal.data(), count);
        at += count;
      }
    }
  }
  whitenPadding(p);
  return p;
}

}  // namespace formats
