#pragma once
#include <cstdint>

namespace tess {

// How transferred pixels meet the pixels they land on. Overlay is an AND: black ink
// of both survives.
enum class Combine : int16_t { replace = 0, overlay = 1 };

// count pixels from pixel srcX of the row at src to pixel dstX of the row at dst,
// bit-exact at any alignment. Only the source bytes that hold the count pixels are
// read and only the destination bytes that receive them are written; destination
// pixels outside the run keep their values.
inline void copyBits(const uint8_t* src, int32_t srcX, uint8_t* dst, int32_t dstX, int32_t count,
                     Combine combine) {
  if (count <= 0) return;
  src += srcX >> 3;
  dst += dstX >> 3;
  const int32_t srcBit = srcX & 7;
  const int32_t dstBit = dstX & 7;
  const int32_t lastSrc = (srcBit + count - 1) >> 3;
  const int32_t dstBytes = (dstBit + count + 7) >> 3;
  // Destination byte k takes source bits from 8k + delta on; delta is -7 to 7.
  const int32_t delta = srcBit - dstBit;
  const int32_t shift = delta & 7;
  const int32_t base = (delta - shift) / 8;  // 0 or -1
  auto at = [&](int32_t i) -> uint32_t { return i >= 0 && i <= lastSrc ? src[i] : 0u; };
  const auto firstMask = static_cast<uint8_t>(0xFF >> dstBit);
  const int32_t endBits = (dstBit + count) & 7;
  const auto lastMask = static_cast<uint8_t>(endBits == 0 ? 0xFF : 0xFF << (8 - endBits));
  for (int32_t k = 0; k < dstBytes; ++k) {
    const int32_t q = k + base;
    const uint32_t bits = shift == 0 ? at(q) : ((at(q) << shift) | (at(q + 1) >> (8 - shift)));
    auto mask = static_cast<uint8_t>(0xFF);
    if (k == 0) mask &= firstMask;
    if (k == dstBytes - 1) mask &= lastMask;
    const auto b = static_cast<uint8_t>(bits);
    if (combine == Combine::overlay)
      dst[k] = static_cast<uint8_t>(dst[k] & (b | ~mask));
    else
      dst[k] = static_cast<uint8_t>((dst[k] & ~mask) | (b & mask));
  }
}

// A rectangle moved between two bit images: source position, destination position
// and size, in pixels.
struct BlockRect {
  int32_t srcX = 0, srcY = 0, dstX = 0, dstY = 0, width = 0, height = 0;
};

// Cuts the rectangle so that it lies inside a source of srcWidth x srcRows and a
// destination of dstWidth x dstRows; a part cut off on one side is cut off on the
// other as well. False when nothing is left.
inline bool clipBlock(BlockRect& r, int32_t srcWidth, int32_t srcRows, int32_t dstWidth, int32_t dstRows) {
  auto cutFront = [](int32_t& a, int32_t& b, int32_t& size) {
    const int32_t low = a < b ? a : b;
    if (low < 0) {
      a -= low;
      b -= low;
      size += low;
    }
  };
  auto cutBack = [](int32_t a, int32_t limit, int32_t& size) {
    if (a + size > limit) size = limit - a;
  };
  cutFront(r.srcX, r.dstX, r.width);
  cutFront(r.srcY, r.dstY, r.height);
  cutBack(r.srcX, srcWidth, r.width);
  cutBack(r.dstX, dstWidth, r.width);
  cutBack(r.srcY, srcRows, r.height);
  cutBack(r.dstY, dstRows, r.height);
  return r.width > 0 && r.height > 0;
}

}  // namespace tess
