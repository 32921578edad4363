#pragma once
// A strip or a picture waiting to be merged, a mouse script for the merge dialogue
// and a pixel reference of the merge it should make.
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "scan/bitblt.h"
#include "scan/scan_fixture.h"

namespace tess::testing {

// One poll of the mouse: absolute moves, raw mickeys, or the buttons alone.
struct MergeStep {
  int x = -1, y = -1;
  uint8_t buttons = 0;
  int mickeysX = 0, mickeysY = 0;
  bool untilButtonsRead = false;  // held until the program has read the buttons once
};

class MergeScript {
 public:
  // Each action is held for a few polls, so that the button state machine sees it
  // whichever driver function reads it.
  MergeScript& move(int x, int y) { return hold({x, y, 0}); }
  MergeScript& drag(int x, int y, uint8_t b) { return hold({x, y, b}); }
  MergeScript& press(uint8_t b) { return hold({-1, -1, b}); }
  MergeScript& release() { return hold({-1, -1, 0}); }
  MergeScript& click(uint8_t b = leftDown) { return press(b).release(); }
  // A click as quick as the front ends give it: pressed for one read of the buttons.
  MergeScript& tap(uint8_t b) {
    steps.push_back({-1, -1, b, 0, 0, true});
    return release();
  }
  MergeScript& motion(int mx, int my) {
    steps.push_back({-1, -1, 0, mx, my});
    return hold({-1, -1, 0});
  }
  std::vector<MergeStep> steps;

 private:
  MergeScript& hold(MergeStep s) {
    for (int i = 0; i < 3; ++i) steps.push_back(s);
    return *this;
  }
};

inline void playMerge(EditorRun& run, const MergeScript& script) {
  auto queue = std::make_shared<std::deque<MergeStep>>(script.steps.begin(), script.steps.end());
  auto idle = std::make_shared<int>(0);
  auto readsAtTap = std::make_shared<std::optional<uint32_t>>();
  run.host.onPoll = [queue, idle, readsAtTap](pc::Machine& m) {
    if (*readsAtTap) {
      if (m.mouse().buttonReadCount() == **readsAtTap) return;
      readsAtTap->reset();
    }
    if (queue->empty()) {
      if (++*idle > 5000) throw std::runtime_error("the program kept polling after the mouse script ended");
      return;
    }
    const MergeStep s = queue->front();
    queue->pop_front();
    if (s.x >= 0) m.mouse().hostMoveTo(s.x, s.y);
    if (s.mickeysX != 0 || s.mickeysY != 0) m.mouse().hostMotion(s.mickeysX, s.mickeysY);
    m.mouse().hostButtons(s.buttons);
    if (s.untilButtonsRead) *readsAtTap = m.mouse().buttonReadCount();
  };
}

// A pixel of a bit image, -1 outside it.
inline int imagePixel(const Editor& ed, const BitImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.rows) return -1;
  return ed.pc.memory().read8(image.rowAddress(y) + static_cast<uint32_t>(x / 8)) >> (7 - x % 8) & 1;
}

// The page as bytes, 158 to a row.
inline std::vector<uint8_t> pageBytes(const Editor& ed) {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < page::height; ++y)
    for (int b = 0; b < page::bytesPerRow; ++b)
      bytes.push_back(ed.pc.memory().read8(pageByteAddress(ed, b * 8, y)));
  return bytes;
}

// The page as it should be after merging width x height source pixels from
// (srcX, srcY) at page (pageX, pageY): whatever falls outside the source or the page
// is left out.
struct MergeRect {
  int srcX = 0, srcY = 0, pageX = 0, pageY = 0, width = 0, height = 0;
};
inline std::vector<uint8_t> referenceMerge(const Editor& ed, std::vector<uint8_t> before,
                                           const BitImage& source, const MergeRect& r, Combine combine) {
  for (int j = 0; j < r.height; ++j)
    for (int i = 0; i < r.width; ++i) {
      const int px = r.pageX + i, py = r.pageY + j;
      const int v = imagePixel(ed, source, r.srcX + i, r.srcY + j);
      if (v < 0 || px < 0 || py < 0 || px >= page::width || py >= page::height) continue;
      uint8_t& b = before[static_cast<size_t>(py * page::bytesPerRow + px / 8)];
      const auto bit = static_cast<uint8_t>(0x80 >> (px % 8));
      if (combine == Combine::overlay && v == 1) continue;
      b = static_cast<uint8_t>(v ? b | bit : b & ~bit);
    }
  return before;
}

// A strip of lineBytes x lines in the ScanBuffer, with a pattern that tells every
// pixel from its neighbours.
inline void fillScanBuffer(Editor& ed, uint16_t lineBytes, uint16_t lines, uint32_t seed) {
  ed.scan.bufferStrip = {lineBytes, lines};
  const BitImage strip = scanBufferImage(ed);
  for (int y = 0; y < strip.rows; ++y)
    for (int b = 0; b < lineBytes; ++b) {
      seed = seed * 1103515245u + 12345u;
      ed.pc.memory().write8(strip.rowAddress(y) + static_cast<uint32_t>(b), static_cast<uint8_t>(seed >> 16));
    }
}

}  // namespace tess::testing
