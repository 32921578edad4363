// Windows Paint MSP: a 32-byte header, "DanM" (rows stored as they are) or "LinS"
// (after the header a table of each row's length, the rows run-length encoded: 00 n v
// for n bytes v, n and n bytes otherwise), the width and height at 4 and 6. A set
// bit is white.
#include <algorithm>
#include <cstring>

#include "formats/detail/byte_reader.h"
#include "formats/readers.h"

namespace formats {

Picture readMsp(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  const uint8_t* h = in.take(32);
  const bool plain = std::memcmp(h, "DanM", 4) == 0;
  if (!plain && std::memcmp(h, "LinS", 4) != 0) throw Error("not an MSP picture");
  const int width = h[4] | h[5] << 8;
  const int height = h[6] | h[7] << 8;
  checkSize(width, height);
  const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
  if (in.left() < (plain ? rowBytes * static_cast<std::size_t>(height) : 2 * static_cast<std::size_t>(height)))
    throw Error("the file ends early");
  Picture p = blankLineArt(width, height);
  const std::size_t stride = p.stride();
  if (plain) {
    std::memcpy(p.bits.data(), in.take(p.bits.size()), p.bits.size());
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
    ByteReader line(std::span<const uint8_t>(in.take(length), length));
    std::size_t at = 0;
    while (!line.atEnd() && at < stride) {
      const uint8_t n = line.u8();
      if (n == 0) {
        const std::size_t count = std::min<std::size_t>(line.u8(), stride - at);
        std::fill_n(out + at, count, line.u8());
        at += count;
      } else {
        const std::size_t count = std::min<std::size_t>(n, stride - at);
        std::memcpy(out + at, line.take(n), count);
        at += count;
      }
    }
  }
  whitenPadding(p);
  return p;
}

}  // namespace formats
