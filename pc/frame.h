#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

// The displayed screen as the monitor shows it: one byte per pixel, 0 black, 1 white.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  // Height of one pixel over its width on a 4:3 monitor (640 x 200: 2.4).
  double pixelAspect = 1.0;
  bool graphics = false;

  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

}  // namespace pc
