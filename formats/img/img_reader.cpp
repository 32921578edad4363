// GEM IMG, one plane: a header of big-endian words (version, header length in words,
// planes, pattern length, pixel width and height in micrometres, width, rows), then
// per row, or per run of equal rows, codes: 00 00 FF n repeats the next row n times;
// 00 n and a pattern of the pattern length, n patterns; 80 n and n bytes; any other
// byte a run of (byte & 7Fh) bytes of black (high bit set) or white. Ink is a set
// bit. The editor writes its size where GEM puts the pixel size; a pixel size that
// gives no plausible resolution is ignored.
#include <algorithm>
#include <cstring>

#include "formats/detail/byte_reader.h"
#include "formats/readers.h"

namespace formats {

Picture readImg(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  in.be16();  // version
  const std::size_t headerWords = in.be16();
  const int planes = in.be16();
  const std::size_t patternLength = in.be16();
  const int micronsX = in.be16();
  const int micronsY = in.be16();
  const int width = in.be16();
  const int height = in.be16();
  if (headerWords < 8) throw Error("broken IMG header");
  if (planes != 1) throw Error("unsupported IMG: " + std::to_string(planes) + " planes (only one-plane line art)");
  if (patternLength < 1 || patternLength > 8) throw Error("broken IMG header: pattern length");
  checkSize(width, height);
  in.seek(headerWords * 2);
  Picture p = blankLineArt(width, height);
  const std::size_t stride = p.stride();
  std::vector<uint8_t> line(stride, 0);
  std::size_t at = 0;  // bytes of `line` filled
  int y = 0;
  int repeat = 1;
  auto put = [&](const uint8_t* from, std::size_t count) {
    for (std::size_t i = 0; i < count && y < height; ++i) {
      line[at++] = from[i];
      if (at < stride) continue;
      for (int r = 0; r < repeat && y < height; ++r, ++y) {
        uint8_t* out = p.row(y);
        for (std::size_t k = 0; k < stride; ++k) out[k] = static_cast<uint8_t>(~line[k]);
      }
      at = 0;
      repeat = 1;
    }
  };
  while (y < height) {
    const uint8_t code = in.u8();
    if (code == 0x00) {
      const uint8_t n = in.u8();
      if (n == 0) {
        if (in.u8() != 0xFF) throw Error("broken IMG data: a bad row repeat");
        repeat = std::max(1, static_cast<int>(in.u8()));
      } else {
        const uint8_t* pattern = in.take(patternLength);
        for (int i = 0; i < n; ++i) put(pattern, patternLength);
      }
    } else if (code == 0x80) {
      const std::size_t n = in.u8();
      put(in.take(n), n);
    } else {
      uint8_t run[127];
      const std::size_t n = code & 0x7F;
      std::memset(run, code & 0x80 ? 0xFF : 0x00, n);
      put(run, n);
    }
  }
  whitenPadding(p);
  // 25400 micrometres to the inch; the editor's size words come out far outside this.
  if (micronsX >= 20 && micronsX <= 1000 && micronsY >= 20 && micronsY <= 1000) {
    p.dpiX = 25400.0 / micronsX;
    p.dpiY = 25400.0 / micronsY;
  }
  return p;
}

}  // namespace formats
