// A list as drawn over the started editor's screen, icon bar included.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "ui/menus_fixture.h"

namespace tess {
namespace {

using testing::MenusTest;
using testing::PollScript;

// The Print list as drawn, hovered on its third item, with marks for a printer type
// and a port.
TEST_F(MenusTest, DrawnListMatchesGolden) {
  const int x = listX(menuPrint), y = menuList(menuPrint).placeY;
  pc::Frame shown;
  PollScript script;
  const int hover = menuItemRow(static_cast<int16_t>(y), 2) + 3;
  script.move(x + 40, hover).move(x + 40, hover);
  script.click(x + 40, y + 6, pc::mouse::rightButton);
  int polls = 0;
  script.install(run);
  auto step = run.host.onPoll;
  run.host.onPoll = [&](pc::Machine& m) {
    if (++polls == 3) m.video().render(shown);
    step(m);
  };
  uint16_t selection = 4 | 1024 | 64;
  runPullDown(ed(), menuPrint, selection, undoScratch(ed(), menuSaveOffset));
  pc::Frame crop;
  crop.width = menuPixelWidth(menuList(menuPrint).widthChars) + 1;
  crop.height = menuPixelHeight(12) + 1;
  for (int py = y; py < y + crop.height; ++py)
    for (int px = x; px < x + crop.width; ++px) crop.pixels.push_back(shown.at(px, py));
  EXPECT_TRUE(testing_support::matchesGolden(crop, "menus_print_list"));
}

}  // namespace
}  // namespace tess
