#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sys/result.h"

// The readers, writers and picture operations of formats/ report a failure as a
// sys::Result whose reason is one line without the file's name (the caller puts it in
// front).
namespace formats {

// The largest picture any reader accepts: no side longer than maxSide, no more than
// maxPixels in all, whatever its header claims.
constexpr int maxSide = 1 << 18;
constexpr std::size_t maxPixels = std::size_t{1} << 28;

// Grey of a colour by the usual weights of the three primaries.
inline uint8_t luminance(unsigned r, unsigned g, unsigned b) {
  return static_cast<uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

// Fails unless a width x height picture is within the readers' bounds.
sys::Status checkSize(long width, long height);

// One page of a picture. Line art is packed as the editor's page is: rows of
// stride() bytes, leftmost pixel in bit 7, a set bit white, the bits past the right
// edge white. A grey or colour source keeps one grey byte a pixel (0 black, 255
// white) in `grey` until it is made line art; `bits` is then empty.
struct Picture {
  int width = 0;
  int height = 0;
  double dpiX = 0;  // 0: the file does not say
  double dpiY = 0;
  std::vector<uint8_t> bits;
  std::vector<uint8_t> grey;
  std::optional<uint32_t> pageTag;  // tag 285 of the editor's own TIFF

  std::size_t stride() const { return (static_cast<std::size_t>(width) + 7) / 8; }
  bool isGrey() const { return bits.empty() && !grey.empty(); }
  uint8_t* row(int y) { return bits.data() + static_cast<std::size_t>(y) * stride(); }
  const uint8_t* row(int y) const { return bits.data() + static_cast<std::size_t>(y) * stride(); }
  uint8_t* greyRow(int y) { return grey.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
  const uint8_t* greyRow(int y) const {
    return grey.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  }
  bool white(int x, int y) const { return (row(y)[x / 8] >> (7 - x % 8)) & 1; }
};

// A line-art page of the size, all white.
sys::Result<Picture> blankLineArt(int width, int height);
// A grey page of the size, all white.
sys::Result<Picture> blankGrey(int width, int height);
// A line-art page of the size made in the storage of `file` (bytes no longer needed),
// from its rows of stride() bytes that start at `offset`, each byte inverted when
// `inverted`; one copy of the page fewer in memory. The rows must lie within `file`.
sys::Result<Picture> lineArtInPlace(std::vector<uint8_t>&& file, std::size_t offset, int width, int height,
                                    bool inverted);
// The part x, y, width, height of a picture (line art or grey), which must lie within it.
sys::Result<Picture> cropped(const Picture& p, int x, int y, int width, int height);
// A grey picture of nothing but black and white becomes line art: no threshold could
// change it.
void lineArtIfBlackAndWhite(Picture& p);
// Sets the bits past the right edge of every row white, as the packing rule wants.
void whitenPadding(Picture& p);

}  // namespace formats
