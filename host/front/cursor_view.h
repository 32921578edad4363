#pragma once
#include <cstdint>
#include <cstring>

#include "pc/mouse.h"

namespace host {

// What of the mouse cursor a front end shows over the picture: the driver's cursor,
// which exists only over a graphics screen. A front end that tells its pictures
// apart by a count sets pictureChanges, so that a new picture under a still cursor
// counts as a change.
struct CursorView {
  bool visible = false;
  int x = 0, y = 0;
  pc::CursorImage image{};
  uint64_t pictureChanges = 0;

  bool operator==(const CursorView& o) const {
    if (visible != o.visible) return false;
    if (!visible) return true;
    return x == o.x && y == o.y && pictureChanges == o.pictureChanges && image.hotX == o.image.hotX &&
           image.hotY == o.image.hotY &&
           std::memcmp(image.screenMask, o.image.screenMask, sizeof image.screenMask) == 0 &&
           std::memcmp(image.cursorMask, o.image.cursorMask, sizeof image.cursorMask) == 0;
  }
};

// The driver's cursor over a screen that shows graphics or not.
inline CursorView cursorOver(const pc::MouseDriver& m, bool graphics) {
  CursorView c;
  c.visible = m.cursorVisible() && graphics;
  if (c.visible) {
    c.x = m.x();
    c.y = m.y();
    c.image = m.cursor();
  }
  return c;
}

// Whether the program left the mouse at the driver's usual speed; where it slowed
// it, a front end follows the hand in relative motion.
inline bool isNormalRatio(const pc::MouseDriver& m) {
  return m.mickeysPerEightX() == pc::mouse::defaultMickeysPerEightX &&
         m.mickeysPerEightY() == pc::mouse::defaultMickeysPerEightY;
}

}  // namespace host
