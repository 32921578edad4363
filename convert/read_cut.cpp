// CUT: width, height and a reserved word, then one line per row, each a 16-bit count
// of the bytes after it and run codes ending in a 0: 80h + n and a value for n equal
// pixels, n alone for n values. A pixel is a byte; the editor writes FFh for white
// and 00h for black. Other programs' CUT files hold palette indices whose colours are
// in a separate palette file; without it an index is taken as a grey.
#include <algorithm>

#include "convert/byte_reader.h"
#include "convert/readers.h"

namespace convert {

Picture readCut(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  const int width = in.le16();
  const int height = in.le16();
  in.le16();
  checkSize(width, height);
  Picture p = blankGrey(width, height);
  bool onlyBlackAndWhite = true;
  for (int y = 0; y < height; ++y) {
    const std::size_t length = in.le16();
    ByteReader line(std::span<const uint8_t>(in.take(length), length));
    uint8_t* out = p.greyRow(y);
    int x = 0;
    for (;;) {
      const uint8_t code = line.u8();
      if (code == 0) break;
      const int count = code & 0x7F;
      if (count > width - x) throw Error("a CUT line is longer than the picture is wide");
      if (code & 0x80) {
        const uint8_t v = line.u8();
        std::fill_n(out + x, count, v);
        onlyBlackAndWhite = onlyBlackAndWhite && (v == 0 || v == 0xFF);
      } else {
        const uint8_t* v = line.take(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
          out[x + i] = v[i];
          onlyBlackAndWhite = onlyBlackAndWhite && (v[i] == 0 || v[i] == 0xFF);
        }
      }
      x += count;
    }
  }
  // The editor's own files are line art already: no threshold can change them.
  if (onlyBlackAndWhite) {
    Picture art = blankLineArt(width, height);
    for (int y = 0; y < height; ++y) {
      const uint8_t* g = p.greyRow(y);
      uint8_t* out = art.row(y);
      for (int x = 0; x < width; ++x)
        if (g[x] == 0) out[x / 8] &= static_cast<uint8_t>(~(0x80u >> (x % 8)));
    }
    return art;
  }
  return p;
}

}  // namespace convert
