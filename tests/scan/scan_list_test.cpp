// The Scan list's hook: the width list opened from it.
#include <gtest/gtest.h>

#include "scan/scan_command.h"
#include "ui/menus_fixture.h"

namespace tess {
namespace {

using testing::MenusTest;
using testing::PollScript;
using testing::rightClick;

// The width list opened from the Scan list: its choice goes to the dispatcher's word,
// the Scan list keeps its own selection, its size (the screen comes back exactly) and
// its mouse limits.
struct NestedCase {
  const char* name;
  int scanItem;
  int widthItem;
  uint8_t scannerModel;
  uint16_t widthWord;
  uint8_t keyboardCaptured;
};

class NestedListTest : public MenusTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedListTest, OuterListIsRestored) {
  const NestedCase& c = GetParam();
  ed().app.scannerModel = c.scannerModel;
  ed().app.keyboardCaptured = true;
  const int x = listX(menuScan), y = menuList(menuScan).placeY;
  const int16_t widths = c.scannerModel == 1 ? menuScanWidthsModel1 : menuScanWidths;
  const int wx = listX(widths), wy = menuList(widths).placeY;
  PollScript script;
  script.move(x + 40, y + 4);
  clickItem(script, x, y, c.scanItem);
  script.move(wx + 40, wy + 4);
  clickItem(script, wx, wy, c.widthItem);
  script.install(run);
  const std::vector<uint8_t> before = screen();
  ed().app.menus.menuResult = 0;
  uint16_t& scan = ed().app.menus.scanSelection;
  scan = 0;
  EXPECT_EQ(runPullDown(ed(), menuScan, scan, undoScratch(ed(), menuSaveOffset), scanListClick), menuChosen);
  EXPECT_EQ(scan, 1u << c.scanItem);
  EXPECT_EQ(ed().app.menus.menuResult, c.widthWord);
  EXPECT_EQ(ed().app.keyboardCaptured, c.keyboardCaptured);
  EXPECT_EQ(screen(), before);
  const pc::MouseDriver& mouse = run.machine->mouse();
  const int w = menuPixelWidth(menuList(menuScan).widthChars), h = menuPixelHeight(3);
  EXPECT_EQ(mouse.minX(), x + 1);
  EXPECT_EQ(mouse.maxX(), x + w - 1);
  EXPECT_EQ(mouse.minY(), y + 2);
  EXPECT_EQ(mouse.maxY(), y + h - 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, NestedListTest,
                         ::testing::Values(NestedCase{"WindowScanWidth", 1, 2, 4, 4, 1},
                                           NestedCase{"OverlapScanModel1", 2, 0, 1, 1, 1},
                                           NestedCase{"WidthDismissed", 1, rightClick, 2, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
