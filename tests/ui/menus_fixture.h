#pragma once
// The started editor with the places of its lists, for the tests of the lists and of
// the hooks that the subsystems hang on them.
#include <gtest/gtest.h>

#include <vector>

#include "pc/video.h"
#include "support/editor_run.h"
#include "support/poll_script.h"
#include "ui/menus.h"

namespace tess::testing {

constexpr int rightClick = -1;

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(run.start().has_value()) << run.host.console; }
  Editor& ed() { return *run.ed; }

  // The VGA's graphics page above the status line (which shows the prompts).
  std::vector<uint8_t> screen() {
    std::vector<uint8_t> bytes(static_cast<size_t>(80 * (ed().display.layout.drawBottom + 1)));
    run.machine->memory().readBlock(pc::Memory::linear(0xA000, 0), bytes.data(), bytes.size());
    return bytes;
  }
  int listX(int16_t menu) { return ed().display.layout.iconBarLeft + menuList(menu).placeX; }
  // A point on item i's line of a list at (x, y).
  void clickItem(PollScript& s, int x, int y, int i) {
    if (i == rightClick)
      s.click(x + 40, y + 6, pc::mouse::rightButton);
    else
      s.click(x + 40, menuItemRow(static_cast<int16_t>(y), static_cast<int16_t>(i)) + 4);
  }

  EditorRun run;
};

}  // namespace tess::testing
