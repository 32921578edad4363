// The pull-down lists: the selection word, the groups, the sizes.
#include "ui/menus.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/menus_fixture.h"

namespace tess {
namespace {

using testing::MenusTest;
using testing::PollScript;
using testing::rightClick;

struct SelectionCase {
  const char* name;
  int16_t menu;
  uint16_t initial;
  std::vector<int> clicks;  // item indices, rightClick for the right button
  int16_t result;
  uint16_t selection;
};

class MenuSelectionTest : public MenusTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(MenuSelectionTest, ReturnsTheSelectionWord) {
  const SelectionCase& c = GetParam();
  PollScript script;
  const int x = listX(c.menu), y = menuList(c.menu).placeY;
  script.move(x + 40, y + 4);
  for (int i : c.clicks) clickItem(script, x, y, i);
  script.install(run);
  const std::vector<uint8_t> before = screen();
  uint16_t selection = c.initial;
  EXPECT_EQ(runPullDown(ed(), c.menu, selection, undoScratch(ed(), menuSaveOffset)), c.result);
  EXPECT_EQ(selection, c.selection);
  EXPECT_TRUE(script.done());
  EXPECT_EQ(screen(), before) << "the screen under the list comes back";
  EXPECT_TRUE(ed().app.undoArmed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuSelectionTest,
    ::testing::Values(
        SelectionCase{"CommandCloses", menuScreen, 0, {2}, menuChosen, 4},
        SelectionCase{"CommandClearsTheOtherCommands", menuTools, 1, {4}, menuChosen, 16},
        // No printer type is set, so that no density list opens.
        SelectionCase{"RadioMovesTheMark", menuPrint, 1024, {11, 7, 8, 0}, menuChosen, 1 | 256 | 2048},
        SelectionCase{"RadioClickedTwiceLeavesNone", menuPrint, 1024 | 128, {7, 1}, menuChosen, 2 | 1024},
        SelectionCase{"GroupsAreApart", menuPrint, 1024 | 128, {11, 0}, menuChosen, 1 | 128 | 2048},
        SelectionCase{"ToggleOn", menuFont, 8, {13, 4}, menuChosen, 16 | 0x2000},
        SelectionCase{"ToggleTwiceIsAsOnEntry", menuFont, 8 | 0x1000, {12, 12, 0}, menuChosen, 1 | 0x1000},
        SelectionCase{"SingleItemGroupIsASwitch", menuPrint, 1024, {5, 6, 6, 0}, menuChosen, 1 | 32 | 1024},
        SelectionCase{"RightButtonDropsTheChanges", menuPrint, 1024, {5, 6, rightClick}, menuDismissed, 1024},
        SelectionCase{"ClickOnAChosenCommandClearsIt", menuCondense, 1, {0, 1}, menuChosen, 2}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MenusTest, SizesFollowWidthAndCount) {
  EXPECT_EQ(menuPixelWidth(menuList(menuFile).widthChars), 204);
  EXPECT_EQ(menuPixelHeight(static_cast<int16_t>(menuList(menuPrint).items.size())), 122);
  // Every fixed list is a whole number of 16-bit selection bits wide.
  for (int16_t m = 0; m < menuCount; ++m) EXPECT_LE(menuList(m).items.size(), 16u) << m;
}

}  // namespace
}  // namespace tess
