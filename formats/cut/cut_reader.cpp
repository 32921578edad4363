// CUT: width, height and a reserved word, then one line per row, each a 16-bit count
// of the bytes after it and run codes ending in a 0: 80h + n and a value for n equal
// pixels, n alone for n values. A pixel is a byte; the editor writes FFh for white
// and 00h for black. Other programs' CUT files hold palette indices whose colours are
// in a separate palette file; without it an index is taken as a grey.
#include <algorithm>

#include "formats/cut/cut_layout.h"
#include "formats/detail/byte_reader.h"
#include "formats/readers.h"

namespace formats {

sys::Result<Picture> readCut(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  const int width = in.le16();
  const int height = in.le16();
  in.le16();
  if (in.ranOut()) return endsEarly();
  if (const sys::Status size = checkSize(width, height); !size) return size.failure();
  // Every line takes at least its length and its final 0.
  if (in.left() / 3 < static_cast<std::size_t>(height)) return endsEarly();
  sys::Result<Picture> blank = blankGrey(width, height);
  if (!blank) return blank.failure();
  Picture p = std::move(blank.value());
  for (int y = 0; y < height; ++y) {
    const std::size_t length = in.le16();
    ByteReader line(in.take(length));
    if (in.ranOut()) return endsEarly();
    uint8_t* out = p.greyRow(y);
    int x = 0;
    for (;;) {
      const uint8_t code = line.u8();
      if (line.ranOut()) return endsEarly();
      if (code == tess::cut::endOfLine) break;
      const int count = code & ~tess::cut::runCode;
      if (count > width - x) return sys::fail("a CUT line is longer than the picture is wide");
      if (code & tess::cut::runCode) {
        const uint8_t v = line.u8();
        if (line.ranOut()) return endsEarly();
        std::fill_n(out + x, count, v);
      } else {
        const std::span<const uint8_t> v = line.take(static_cast<std::size_t>(count));
        if (line.ranOut()) return endsEarly();
        std::copy_n(v.begin(), count, out + x);
      }
      x += count;
    }
  }
  // The editor's own files are line art already.
  lineArtIfBlackAndWhite(p);
  return p;
}

}  // namespace formats
