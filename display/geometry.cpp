#include "display/geometry.h"

namespace tess {

bool setScreenGeometry(ScreenGeometry& geometry, uint16_t adapter) {
  switch (adapter) {
    case adapterEga:
    case adapterVga:
      geometry = {0xA000, 80, 80, 0xFFFF};
      return true;
    case adapterCga:
      geometry = {0xB800, 80, 0x2000, 0x4000};
      return true;
    case adapterHercules:
      geometry = {0xB000, 90, 0x2000, 0x8000};
      return true;
    default:
      return false;
  }
}

PixelAddress pixelAddress(const DisplayState& display, int16_t x, int16_t y) {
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

}  // namespace tess
