#pragma once
#include <algorithm>

#include "pc/mouse.h"

namespace host {

// The hand's pointer as a front end gives it to the mouse driver, at the driver's
// normal ratio of mickeys to pixels, so that the motion counters see the movement
// as the program's own reads would.

// Seamless pointer: the cursor to screen pixel (x, y), within the driver's limits, by
// as many mickeys as that takes.
inline void movePointerTo(pc::MouseDriver& m, int x, int y) {
  const int tx = std::clamp(x, m.minX(), m.maxX());
  const int ty = std::clamp(y, m.minY(), m.maxY());
  const int dx = tx - m.x(), dy = ty - m.y();
  if (dx || dy)
    m.hostMotion(dx * pc::mouse::defaultMickeysPerEightX / 8, dy * pc::mouse::defaultMickeysPerEightY / 8);
}

// Relative motion (captured, or a slowed mouse): the hand's movement in screen pixels
// becomes mickeys at the normal ratio, and the driver's own ratio decides how far the
// cursor goes. Parts of a mickey are kept for the next movement.
class RelativeMotion {
 public:
  void move(pc::MouseDriver& m, double dxPixels, double dyPixels) {
    pendingX_ += dxPixels * pc::mouse::defaultMickeysPerEightX / 8.0;
    pendingY_ += dyPixels * pc::mouse::defaultMickeysPerEightY / 8.0;
    const int mx = static_cast<int>(pendingX_), my = static_cast<int>(pendingY_);
    pendingX_ -= mx;
    pendingY_ -= my;
    if (mx || my) m.hostMotion(mx, my);
  }
  // A change of mode starts afresh.
  void reset() { pendingX_ = pendingY_ = 0; }

 private:
  double pendingX_ = 0, pendingY_ = 0;
};

}  // namespace host
