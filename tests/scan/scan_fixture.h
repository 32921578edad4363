#pragma once
// The editor started on a fresh machine, with direct readers of the page and the
// screen and a scripted mouse for the modal loops.
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

#include "support/editor_run.h"
#include "display/geometry.h"
#include "display/page.h"

namespace tess::testing {

// One poll's mouse: the cursor at (x, y) (x < 0: where the program put it) and the
// buttons (bit 0 left, bit 1 right).
struct MouseStep {
  int x = -1, y = -1;
  uint8_t buttons = 0;
};
constexpr uint8_t leftDown = pc::mouse::leftButton;
constexpr uint8_t rightDown = pc::mouse::rightButton;

// Steps for a click at (x, y): there, pressed, released.
inline std::vector<MouseStep> clickAt(int x, int y, uint8_t button = leftDown) {
  return {{x, y, 0}, {x, y, button}, {x, y, button}, {x, y, 0}, {x, y, 0}};
}

// Each poll of the program takes the next step; a program that keeps polling long
// after the steps ran out is stopped with an exception rather than hanging the test.
inline void playMouse(EditorRun& run, std::vector<MouseStep> steps) {
  auto queue = std::make_shared<std::deque<MouseStep>>(steps.begin(), steps.end());
  auto idle = std::make_shared<int>(0);
  run.host.onPoll = [queue, idle](pc::Machine& m) {
    if (queue->empty()) {
      if (++*idle > 5000) throw std::runtime_error("the program kept polling after the mouse script ended");
      return;
    }
    const MouseStep s = queue->front();
    queue->pop_front();
    if (s.x >= 0) m.mouse().hostMoveTo(s.x, s.y);
    m.mouse().hostButtons(s.buttons);
  };
}

inline uint32_t pageByteAddress(const Editor& ed, int x, int y) {
  return pageRow(ed.display.work, static_cast<int16_t>(y)).linear() + static_cast<uint32_t>(x / 8);
}
inline int pagePixel(const Editor& ed, int x, int y) {
  return ed.pc.memory().read8(pageByteAddress(ed, x, y)) >> (7 - x % 8) & 1;
}
inline void setPagePixel(Editor& ed, int x, int y, int v) {
  const uint32_t a = pageByteAddress(ed, x, y);
  const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
  const uint8_t b = ed.pc.memory().read8(a);
  ed.pc.memory().write8(a, static_cast<uint8_t>(v ? b | bit : b & ~bit));
}
// A deterministic busy page, so that every misplaced pixel shows.
inline void scramblePage(Editor& ed, uint32_t seed) {
  for (int y = 0; y < page::height; ++y)
    for (int b = 0; b < page::bytesPerRow; ++b) {
      seed = seed * 1103515245u + 12345u;
      ed.pc.memory().write8(pageByteAddress(ed, b * 8, y), static_cast<uint8_t>(seed >> 16));
    }
}

inline int screenPixel(const Editor& ed, int x, int y) {
  const PixelAddress a = pixelAddress(ed.display, static_cast<int16_t>(x), static_cast<int16_t>(y));
  return ed.pc.memory().read8(a.segment, a.offset) >> a.bit & 1;
}
inline void setScreenPixel(Editor& ed, int x, int y, int v) {
  const PixelAddress a = pixelAddress(ed.display, static_cast<int16_t>(x), static_cast<int16_t>(y));
  const uint8_t b = ed.pc.memory().read8(a.segment, a.offset);
  const auto bit = static_cast<uint8_t>(1 << a.bit);
  ed.pc.memory().write8(a.segment, a.offset, static_cast<uint8_t>(v ? b | bit : b & ~bit));
}

// The drawing area's pixels, row after row.
inline std::vector<uint8_t> drawingAreaPixels(const Editor& ed) {
  std::vector<uint8_t> px;
  const ScreenLayout& l = ed.display.layout;
  for (int y = l.drawTop; y <= l.drawBottom; ++y)
    for (int x = l.drawLeft; x <= l.drawRight; ++x) px.push_back(static_cast<uint8_t>(screenPixel(ed, x, y)));
  return px;
}

// The whole address space, to show that a transfer wrote nothing it should not.
inline std::vector<uint8_t> memorySnapshot(const Editor& ed) {
  std::vector<uint8_t> bytes(pc::Memory::size);
  ed.pc.memory().readBlock(0, bytes.data(), bytes.size());
  return bytes;
}

}  // namespace tess::testing
