#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "support/editor_run.h"
#include "app/main_loop.h"
#include "support/poll_script.h"
#include "display/geometry.h"
#include "display/raster.h"
#include "ui/icon_bar.h"
#include "ui/menus.h"

namespace tess::testing {

// The screen's pixels, 1 white and 0 black, as a test states what they should be.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> bits;
  int at(int x, int y) const { return bits[static_cast<size_t>(y * width + x)]; }
  void set(int x, int y, int v) { bits[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(v); }
};

// The editor started on an adapter, with the drawing area covered in noise so that
// every pixel that moves shows; input played through the main loop as a user gives it.
class TransformFixture {
 public:
  explicit TransformFixture(pc::AdapterKind adapter) : run(adapter) {}

  ::testing::AssertionResult start() {
    if (const auto code = run.start()) return ::testing::AssertionFailure() << "start ended with " << *code;
    return ::testing::AssertionSuccess();
  }
  Editor& ed() { return *run.ed; }
  const ScreenLayout& layout() { return ed().display.layout; }

  // Main-loop passes until the input is used up; `atPoll` runs as poll n is read.
  ::testing::AssertionResult play(PollScript& script, int atPollNumber = -1,
                                  std::function<void()> atPoll = {}) {
    script.install(run);
    if (atPoll) {
      auto inner = run.host.onPoll;
      auto polls = std::make_shared<int>(0);
      run.host.onPoll = [inner, polls, atPollNumber, atPoll](pc::Machine& m) {
        if (++*polls == atPollNumber) atPoll();
        inner(m);
      };
    }
    for (int guard = 0; !script.done() && guard < 5000; ++guard) mainLoopPass(ed());
    run.host.onPoll = nullptr;
    if (!script.done()) return ::testing::AssertionFailure() << "input left over";
    return ::testing::AssertionSuccess();
  }

  int iconX(int16_t icon) { return iconLeft(ed(), icon) + 18; }
  // Item i of the Cut list, opened from its icon.
  void chooseCut(PollScript& s, int item) {
    s.click(iconX(iconCut), 15);
    const MenuList l = menuList(menuCut);
    s.click(layout().iconBarLeft + l.placeX + 40, menuItemRow(l.placeY, static_cast<int16_t>(item)) + 4);
  }
  void chooseIcon(PollScript& s, int16_t icon) { s.click(iconX(icon), 15); }
  // Out of the drawing area (between the icon bar and it), where box tools take their
  // outline off.
  void leave(PollScript& s) { s.move(300, layout().drawTop - 3); }
  void undoClick(PollScript& s) { s.click(50, 10); }

  // Noise over the whole drawing area, written straight into screen memory.
  void noise(uint32_t seed = 12345) {
    const ScreenLayout& l = layout();
    for (int16_t y = l.drawTop; y <= l.drawBottom; ++y)
      for (int16_t x = l.drawLeft; x <= l.drawRight; x = static_cast<int16_t>(x + 8)) {
        seed = seed * 1103515245u + 12345u;
        const PixelAddress a = pixelAddress(ed().display, x, y);
        run.machine->memory().write8(a.segment, a.offset, static_cast<uint8_t>(seed >> 16));
      }
  }

  Picture picture() {
    const ScreenLayout& l = layout();
    Picture p{l.maxX + 1, l.maxY + 1, {}};
    p.bits.resize(static_cast<size_t>(p.width * p.height));
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        p.set(x, y, getPixel(ed(), static_cast<int16_t>(x), static_cast<int16_t>(y)));
    return p;
  }

  // The first pixel of the drawing area where the screen and the expectation differ.
  ::testing::AssertionResult areaIs(const Picture& expected) {
    const Picture now = picture();
    const ScreenLayout& l = layout();
    int differing = 0;
    int fx = -1, fy = -1;
    for (int y = l.drawTop; y <= l.drawBottom; ++y)
      for (int x = l.drawLeft; x <= l.drawRight; ++x)
        if (now.at(x, y) != expected.at(x, y)) {
          if (differing++ == 0) fx = x, fy = y;
        }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << fx << ", " << fy
                                         << "): " << now.at(fx, fy) << " instead of " << expected.at(fx, fy);
  }

  EditorRun run;
};

}  // namespace tess::testing
