#pragma once
#include <cstdint>

namespace tess {

// A graphics cursor for mouse function 9: the driver ANDs the screen mask into the
// screen and then XORs the cursor mask, bit 15 leftmost.
struct CursorShape {
  uint16_t screenMask[16];
  uint16_t cursorMask[16];
  int16_t hotX = 0, hotY = 0;
};

// The cursor shapes by number, as setCursorShape takes them; 3 has none.
enum : int16_t {
  arrowCursor = 1,
  penCursor = 2,
  crossCursor = 4,   // the move-view tool
  sprayCursor = 5,
  lineCursor = 6,    // the pen with another hot spot
  diskCursor = 7,
  printerCursor = 8,
  busyCursor = 9,    // a target, while the condense works
  bucketCursor = 10,
};

// Shapes 1, 2 and 4 to 10; nullptr for a number without a shape (3, or outside 1..10).
const CursorShape* cursorShape(int16_t shape);

}  // namespace tess
