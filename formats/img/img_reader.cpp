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
#include "formats/img/img_layout.h"
#include "formats/readers.h"

namespace formats {

sys::Result<Picture> readImg(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  in.be16();  // version
  const std::size_t headerWords = in.be16();
  const int planes = in.be16();
  const std::size_t patternLength = in.be16();
  const int micronsX = in.be16();
  const int micronsY = in.be16();
  const int width = in.be16();
  const int height = in.be16();
  if (in.ranOut()) return endsEarly();
  namespace img = tess::img;
  if (headerWords < img::minHeaderWords) return sys::fail("broken IMG header");
  if (planes != 1) return sys::fail("unsupported IMG: " + std::to_string(planes) + " planes (only one-plane line art)");
  if (patternLength < 1 || patternLength > img::maxPatternLength) return sys::fail("broken IMG header: pattern length");
  if (const sys::Status size = checkSize(width, height); !size) return size.failure();
  in.seek(headerWords * 2);
  if (in.ranOut()) return endsEarly();
  sys::Result<Picture> blank = blankLineArt(width, height);
  if (!blank) return blank.failure();
  Picture p = std::move(blank.value());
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
    if (code == img::patternRun) {
      const uint8_t n = in.u8();
      if (n == 0) {
        const uint8_t mark = in.u8();
        if (in.ranOut()) return endsEarly();
        if (mark != img::rowRepeatMark) return sys::fail("broken IMG data: a bad row repeat");
        repeat = std::max(1, static_cast<int>(in.u8()));
      } else {
        const std::span<const uint8_t> pattern = in.take(patternLength);
        if (in.ranOut()) return endsEarly();
        for (int i = 0; i < n; ++i) put(pattern.data(), patternLength);
      }
    } else if (code == img::literalRun) {
      const std::size_t n = in.u8();
      const std::span<const uint8_t> literal = in.take(n);
      if (in.ranOut()) return endsEarly();
      put(literal.data(), n);
    } else {
      uint8_t run[127];
      const std::size_t n = code & img::solidCount;
      std::memset(run, code & img::solidBlack ? 0xFF : 0x00, n);
      put(run, n);
    }
    if (in.ranOut()) return endsEarly();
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
