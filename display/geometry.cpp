/*
 * Supplies the segment and row stepping values from which pixelAddress and nextRowOffset later
 * compute screen addresses.
 */
#include "display/geometry.h"

namespace tess {

bool setScreenGeometry(ScreenGeometry& geometry, uint16_t adapter) {
  switch (adapter) {
    case adapterEga:
    case adapterVga:
      geometry = {0xA000, 80, 80, 0xFFFF};
      return true;
    case adapterCga:
      // From row 1 at 2000h a step of 2000h reaches the limit 4000h, so nextRowOffset goes on at
      // 80, row 2.
      geometry = {0xB800, 80, 0x2000, 0x4000};
      return true;
    case adapterHercules:
      geometry = {0xB000, 90, 0x2000, 0x8000};
      return true;
    default:
      return false;
  }
}

}  // namespace tess
