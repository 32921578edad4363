#pragma once
#include <cstdint>

#include "display/state.h"

namespace tess {

// Fills the ScreenGeometry for adapters 1, 2, 4 and 8; false (geometry untouched)
// for any other code.
bool setScreenGeometry(ScreenGeometry& geometry, uint16_t adapter);

struct PixelAddress {
  uint16_t segment = 0;
  uint16_t offset = 0;
  uint8_t bit = 0;  // bit number in the byte: 7 - (x mod 8)
};

// Screen address of pixel (x, y) on the adapter recorded in the display state. Inline:
// the drawing routines ask it for every pixel.
inline PixelAddress pixelAddress(const DisplayState& display, int16_t x, int16_t y) {
  const auto ux = static_cast<uint16_t>(x);
  const auto uy = static_cast<uint16_t>(y);
  uint16_t offset = 0;
  switch (display.adapter) {
    case adapterCga:
      offset = static_cast<uint16_t>(0x2000 * (uy % 2) + 80 * (uy / 2) + ux / 8);
      break;
    case adapterHercules:
      offset = static_cast<uint16_t>(0x2000 * (uy % 4) + 90 * (uy / 4) + ux / 8);
      break;
    default:
      offset = static_cast<uint16_t>(80 * uy + ux / 8);
      break;
  }
  return {display.geometry.segment, offset, static_cast<uint8_t>(7 - (ux % 8))};
}

// From the address just past a span of spanBytes on one screen row to the start of
// the same columns on the next row.
inline uint16_t nextRowOffset(const ScreenGeometry& g, uint16_t offsetPastSpan, uint16_t spanBytes) {
  uint32_t next = uint32_t{offsetPastSpan} + g.lineStep - spanBytes;
  if (next >= g.wrapLimit) next = next - g.wrapLimit + g.bytesPerRow;
  return static_cast<uint16_t>(next);
}

// Offset of the first byte of screen row y.
inline uint16_t rowOffset(const DisplayState& display, int16_t y) {
  return pixelAddress(display, 0, y).offset;
}

}  // namespace tess
