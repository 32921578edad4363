#include "ui/menus.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/editor_run.h"
#include "app/menus_input.h"
#include "files/file_command.h"
#include "pc/video.h"
#include "scan/scan_command.h"

namespace tess {
namespace {

using testing::EditorRun;
using testing::PollScript;

constexpr int rightClick = -1;

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(run.start().has_value()) << run.host.console; }
  Editor& ed() { return *run.ed; }

  // The VGA's graphics page above the status line (which shows the prompts).
  std::vector<uint8_t> screen() {
    // A row takes 80 bytes and drawBottom is itself included, so that VGA gives 462 rows, or 36960
    // bytes.
    std::vector<uint8_t> bytes(static_cast<size_t>(80 * (ed().display.layout.drawBottom + 1)));
    run.machine->memory().readBlock(pc::Memory::linear(0xA000, 0), bytes.data(), bytes.size());
    return bytes;
  }
  // placeX counts from the left end of the icon bar, while placeY is used as a screen row as it
  // stands.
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

// In the Print list items 7 and 8 share a radio group, and 10 and 11 another. RadioMovesTheMark
// starts with 1024, item 10: clicking 11 makes it 2048, 7 adds 128, 8 replaces that with 256, and
// command 0 adds 1 and closes the list. A new command drops the earlier one, as ToggleOn shows
// with 8 giving way to 16, while marks and switches stay. Clicking a command that is already
// chosen clears it and keeps the list open, so the last case needs a second click.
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

// The width list opened from the Scan list: its choice goes to the dispatcher's word,
// the Scan list keeps its own selection, its size (the screen comes back exactly) and
// its mouse limits.
struct NestedCase {
  const char* name;
  int scanItem;
  int widthItem;
  uint8_t scannerModel;
  // The bit of the chosen width, so item 2 gives 4; 0 when the width list is dismissed.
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

struct QuitCase {
  const char* name;
  int answer;
  uint8_t quit;
};

class QuitConfirmationTest : public MenusTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitConfirmationTest, YesRequestsTheEnd) {
  const int x = listX(menuFile), y = menuList(menuFile).placeY;
  const int qx = listX(menuQuit), qy = menuList(menuQuit).placeY;
  PollScript script;
  script.move(x + 40, y + 4);
  clickItem(script, x, y, 5);
  script.move(qx + 30, qy + 4);
  clickItem(script, qx, qy, GetParam().answer);
  script.install(run);
  const std::vector<uint8_t> before = screen();
  uint16_t selection = 64;
  ed().app.menus.quitRequested = false;
  EXPECT_EQ(runPullDown(ed(), menuFile, selection, undoScratch(ed(), menuSaveOffset), fileListClick), menuChosen);
  EXPECT_EQ(selection, 64 | 32);
  EXPECT_EQ(ed().app.menus.quitRequested, GetParam().quit);
  EXPECT_EQ(screen(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuitConfirmationTest,
                         ::testing::Values(QuitCase{"Yes", 0, 1}, QuitCase{"No", 1, 0},
                                           QuitCase{"Dismissed", rightClick, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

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
  // The script's hook is copied and then wrapped, so it has to be installed before this line.
  auto step = run.host.onPoll;
  run.host.onPoll = [&](pc::Machine& m) {
    // The picture is taken before the third step is applied, when the list has already handled
    // both hover steps. The hover point is scripted twice for this reason.
    if (++polls == 3) m.video().render(shown);
    step(m);
  };
  uint16_t selection = 4 | 1024 | 64;
  runPullDown(ed(), menuPrint, selection, undoScratch(ed(), menuSaveOffset));
  pc::Frame crop;
  // One pixel more than the list's width and height, so that the column at x + width and the row
  // at y + height are in the picture too.
  crop.width = menuPixelWidth(menuList(menuPrint).widthChars) + 1;
  crop.height = menuPixelHeight(12) + 1;
  for (int py = y; py < y + crop.height; ++py)
    for (int px = x; px < x + crop.width; ++px) crop.pixels.push_back(shown.at(px, py));
  EXPECT_TRUE(testing_support::matchesGolden(crop, "menus_print_list"));
}

}  // namespace
}  // namespace tess
