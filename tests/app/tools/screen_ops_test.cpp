#include "tools/screen_ops.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "display/input.h"
#include "display/undo.h"
#include "display/viewport.h"
#include "scan/scan_fixture.h"
#include "ui/messages.h"

namespace tess {
namespace {

using testing::EditorRun;

constexpr int subX = 100, subY = 90;  // the sub-screen rectangle's corner: 17 x 17 pixels

struct ScreenCase {
  const char* name;
  pc::AdapterKind adapter;
  uint16_t item;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

bool inSubRectangle(int x, int y) { return x >= subX && x <= subX + 16 && y >= subY && y <= subY + 16; }

class ScreenCommandTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override {
    run = std::make_unique<EditorRun>(GetParam().adapter);
    ASSERT_FALSE(run->start().has_value()) << run->host.console;
    Editor& e = ed();
    testing::scramblePage(e, 21);
    e.display.viewport.originX = 320;
    e.display.viewport.originY = 500;
    showViewport(e);
    // A stroke on the screen that the page does not have yet.
    for (int x = 30; x < 90; ++x) testing::setScreenPixel(e, x, 60, 0);
  }
  Editor& ed() { return *run->ed; }
  // What the Screen icon does around the command: the list stores the page and arms
  // the undo when it opens; the choice copies the drawing area and hides the cursor.
  void runChosen(uint16_t item) {
    storeViewport(ed());
    ed().app.undoArmed = true;
    saveUndo(ed());
    hideMouse(ed());
    runScreenCommand(ed(), item);
    showMouse(ed());
  }
  std::unique_ptr<EditorRun> run;
};

TEST_P(ScreenCommandTest, ChangesThenUndoesAndRedoesFromTheLogoBox) {
  const ScreenCase& c = GetParam();
  Editor& e = ed();
  const ScreenLayout& l = e.display.layout;
  const std::vector<uint8_t> before = testing::drawingAreaPixels(e);
  testing::playMouse(*run, testing::clickAt(subX, subY));
  const int cornerBefore = testing::pagePixel(e, 1263, 1241);

  runChosen(c.item);

  // The expected drawing area, pixel by pixel from the one before.
  std::vector<uint8_t> expected;
  size_t i = 0;
  for (int y = l.drawTop; y <= l.drawBottom; ++y)
    for (int x = l.drawLeft; x <= l.drawRight; ++x, ++i) {
      const uint8_t was = before[i];
      switch (c.item) {
        case screenClearScreen:
        case screenClearImage:
          expected.push_back(1);
          break;
        case screenInvertScreen:
        case screenInvertImage:
          expected.push_back(static_cast<uint8_t>(!was));
          break;
        case screenClearSubScreen:
          expected.push_back(inSubRectangle(x, y) ? 1 : was);
          break;
        default:
          expected.push_back(static_cast<uint8_t>(inSubRectangle(x, y) ? !was : was));
          break;
      }
    }
  const std::vector<uint8_t> after = testing::drawingAreaPixels(e);
  ASSERT_EQ(after, expected);
  if (c.item == screenClearSubScreen) {
    EXPECT_EQ(e.app.status.lastText, StatusMessage[16]);
  }
  if (c.item == screenInvertSubScreen) {
    EXPECT_EQ(e.app.status.lastText, StatusMessage[17]);
  }
  // The page-wide items change the page beyond the view as well.
  if (c.item == screenClearImage) {
    EXPECT_EQ(testing::pagePixel(e, 1263, 1241), 1);
  }
  if (c.item == screenInvertImage) {
    EXPECT_EQ(testing::pagePixel(e, 1263, 1241), !cornerBefore);
  }
  EXPECT_EQ(run->machine->mouse().hideCounter(), 0);

  undoToggle(e);
  EXPECT_EQ(testing::drawingAreaPixels(e), before) << "the first logo click takes the change back";
  undoToggle(e);
  EXPECT_EQ(testing::drawingAreaPixels(e), after) << "the second brings it again";
}

std::vector<ScreenCase> screenCases() {
  const std::pair<const char*, uint16_t> items[] = {
      {"ClearScreen", screenClearScreen},         {"ClearSubScreen", screenClearSubScreen},
      {"ClearImage", screenClearImage},           {"InvertScreen", screenInvertScreen},
      {"InvertSubScreen", screenInvertSubScreen}, {"InvertImage", screenInvertImage}};
  const std::pair<const char*, pc::AdapterKind> adapters[] = {{"Vga", pc::AdapterKind::vga},
                                                              {"Cga", pc::AdapterKind::cga}};
  static std::vector<std::string> names;
  names.reserve(16);
  std::vector<ScreenCase> cases;
  for (const auto& [adapterName, kind] : adapters)
    for (const auto& [itemName, bit] : items) {
      names.push_back(std::string(itemName) + adapterName);
      cases.push_back({names.back().c_str(), kind, bit});
    }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Items, ScreenCommandTest, ::testing::ValuesIn(screenCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ScreenCommand, InvertSubScreenTwiceRestoresThePixels) {
  EditorRun run;
  ASSERT_FALSE(run.start().has_value()) << run.host.console;
  Editor& e = *run.ed;
  testing::scramblePage(e, 4);
  showViewport(e);
  const std::vector<uint8_t> before = testing::drawingAreaPixels(e);
  std::vector<testing::MouseStep> steps = testing::clickAt(300, 200);
  for (const testing::MouseStep& m : testing::clickAt(300, 200)) steps.push_back(m);
  testing::playMouse(run, steps);
  runScreenCommand(e, screenInvertSubScreen);
  EXPECT_NE(testing::drawingAreaPixels(e), before);
  runScreenCommand(e, screenInvertSubScreen);
  EXPECT_EQ(testing::drawingAreaPixels(e), before);
}

TEST(ScreenCommand, FrameLinesPatternRowsAndExclusiveOrColumns) {
  EditorRun run;
  ASSERT_FALSE(run.start().has_value()) << run.host.console;
  Editor& e = *run.ed;
  // White left of column 60, black from it on.
  for (int y = 50; y < 70; ++y)
    for (int x = 50; x < 80; ++x) testing::setScreenPixel(e, x, y, x < 60);
  drawFrameLines(e, 52, 55, 71, 65, 0x00, DrawMode::exclusiveOr);
  for (int x = 53; x <= 70; ++x) {
    EXPECT_EQ(testing::screenPixel(e, x, 55), 0) << x;
    EXPECT_EQ(testing::screenPixel(e, x, 65), 0) << x;
  }
  // The columns run over the corners, which the rows had made black.
  for (const int x : {52, 71})
    for (const int y : {55, 65}) EXPECT_EQ(testing::screenPixel(e, x, y), 1) << x << "," << y;
  for (int y = 56; y <= 64; ++y) {
    EXPECT_EQ(testing::screenPixel(e, 52, y), 0) << y;
    EXPECT_EQ(testing::screenPixel(e, 71, y), 1) << y;
    EXPECT_EQ(testing::screenPixel(e, 60, y), 0) << y;
  }
}

}  // namespace
}  // namespace tess
