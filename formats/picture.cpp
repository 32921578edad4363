#include "formats/picture.h"

#include <algorithm>
#include <cstring>

namespace formats {

sys::Status checkSize(long width, long height) {
  if (width <= 0 || height <= 0 || width > maxSide || height > maxSide ||
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > maxPixels)
    return sys::fail("the picture size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range");
  return {};
}

sys::Result<Picture> blankLineArt(int width, int height) {
  if (const sys::Status size = checkSize(width, height); !size) return size.failure();
  Picture p;
  p.width = width;
  p.height = height;
  p.bits.assign(p.stride() * static_cast<std::size_t>(height), 0xFF);
  return p;
}

sys::Result<Picture> blankGrey(int width, int height) {
  if (const sys::Status size = checkSize(width, height); !size) return size.failure();
  Picture p;
  p.width = width;
  p.height = height;
  p.grey.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);
  return p;
}

sys::Result<Picture> lineArtInPlace(std::vector<uint8_t>&& file, std::size_t offset, int width, int height,
                                    bool inverted) {
  if (const sys::Status size = checkSize(width, height); !size) return size.failure();
  Picture p;
  p.width = width;
  p.height = height;
  const std::size_t size = p.stride() * static_cast<std::size_t>(height);
  if (offset > file.size() || file.size() - offset < size) return sys::fail("the picture data end early");
  p.bits = std::move(file);
  uint8_t* bits = p.bits.data();
  // Forwards, as the rows only move towards the start.
  if (inverted) {
    for (std::size_t i = 0; i < size; ++i) bits[i] = static_cast<uint8_t>(~bits[offset + i]);
  } else if (offset) {
    std::memmove(bits, bits + offset, size);
  }
  p.bits.resize(size);
  whitenPadding(p);
  return p;
}

sys::Result<Picture> cropped(const Picture& p, int x, int y, int width, int height) {
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > p.width - width || y > p.height - height)
    return sys::fail("the part " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
                std::to_string(height) + " reaches past the picture (" + std::to_string(p.width) + " x " +
                std::to_string(p.height) + ")");
  sys::Result<Picture> blank = p.isGrey() ? blankGrey(width, height) : blankLineArt(width, height);
  if (!blank) return blank.failure();
  Picture out = std::move(blank.value());
  out.dpiX = p.dpiX;
  out.dpiY = p.dpiY;
  out.pageTag = p.pageTag;
  for (int row = 0; row < height; ++row) {
    if (p.isGrey()) {
      std::copy_n(p.greyRow(y + row) + x, width, out.greyRow(row));
      continue;
    }
    const uint8_t* in = p.row(y + row);
    uint8_t* o = out.row(row);
    if (x % 8 == 0) {
      std::copy_n(in + x / 8, out.stride(), o);
    } else {
      const int shift = x % 8;
      for (std::size_t i = 0; i < out.stride(); ++i) {
        const std::size_t at = static_cast<std::size_t>(x / 8) + i;
        const unsigned next = at + 1 < p.stride() ? in[at + 1] : 0xFF;
        o[i] = static_cast<uint8_t>(in[at] << shift | next >> (8 - shift));
      }
    }
  }
  whitenPadding(out);
  return out;
}

void lineArtIfBlackAndWhite(Picture& p) {
  if (!p.isGrey()) return;
  for (uint8_t g : p.grey)
    if (g != 0 && g != 255) return;
  p.bits.assign(p.stride() * static_cast<std::size_t>(p.height), 0xFF);
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* g = p.greyRow(y);
    uint8_t* out = p.row(y);
    for (int x = 0; x < p.width; ++x)
      if (g[x] == 0) out[x / 8] &= static_cast<uint8_t>(~(0x80u >> (x % 8)));
  }
  std::vector<uint8_t>().swap(p.grey);
}

void whitenPadding(Picture& p) {
  const int spare = static_cast<int>(p.stride() * 8) - p.width;
  if (spare == 0 || p.bits.empty()) return;
  const auto mask = static_cast<uint8_t>((1u << spare) - 1);
  for (int y = 0; y < p.height; ++y) p.row(y)[p.stride() - 1] |= mask;
}

}  // namespace formats
