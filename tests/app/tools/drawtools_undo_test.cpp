// Undo and redo from the logo box give back the pixels of every stamp, fill and text
// exactly.
#include <gtest/gtest.h>

#include <functional>

#include "drawtools_input.h"
#include "tools_fixture.h"
#include "ui/icon_bar.h"
#include "ui/menus.h"

namespace tess {
namespace {

using testing::InputSteps;
constexpr uint8_t left = pc::mouse::leftButton;

class DrawToolsUndoTest : public testing::ToolsTest {
 public:
  void choose(uint16_t tool) { chooseDrawingTool(ed(), tool); }
  void drag(std::vector<std::pair<int, int>> points) { stroke(points); }
  void at(int x, int y, uint8_t buttons = 0) { pass(x, y, buttons); }
  void clickAt(int x, int y) { click(x, y); }
  ToolsState& tools() { return ed().tools; }
  // The Font list dismissed (the text tool with the font in effect), then a text.
  void text(int x, int y, std::string_view typed) {
    const MenuList l = menuList(menuFont);
    InputSteps()
        .click(iconLeft(ed(), iconText) + 18, 15)
        .click(ed().display.layout.iconBarLeft + l.placeX + 40, l.placeY + 6, InputSteps::right)
        .click(x, y)
        .type(typed)
        .click(x, y)
        .run(run);
  }
  void leave() { pass(300, ed().display.layout.maxY - 1); }
};

struct UndoCase {
  const char* name;
  std::function<void(DrawToolsUndoTest&)> edit;
};
class StampUndoTest : public DrawToolsUndoTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(StampUndoTest, UndoThenRedo) {
  for (int16_t y = 280; y <= 320; ++y) hLine(ed(), 100, y, 500, 0x00);
  click(600, 15);  // the readout box twice stores the page
  click(600, 15);
  const std::vector<uint8_t> stored = drawingArea();
  GetParam().edit(*this);
  leave();
  const std::vector<uint8_t> drawn = drawingArea();
  ASSERT_NE(drawn, stored);
  EXPECT_TRUE(ed().app.undoArmed);
  click(50, 10);
  EXPECT_EQ(drawingArea(), stored);
  click(50, 10);
  EXPECT_EQ(drawingArea(), drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, StampUndoTest,
    ::testing::Values(UndoCase{"Eraser",
                               [](DrawToolsUndoTest& u) {
                                 u.choose(toolEraser);
                                 u.drag({{90, 270}, {200, 290}, {400, 300}});
                               }},
                      UndoCase{"PatternRectangle",
                               [](DrawToolsUndoTest& u) {
                                 u.choose(toolRectangle);
                                 u.tools().boxStyle = 1;
                                 u.tools().patternIndex = 8;
                                 u.tools().toolBoxWidth = 60;
                                 u.tools().toolBoxHeight = 40;
                                 u.at(120, 260);
                                 u.at(120, 260, left);
                               }},
                      UndoCase{"Circle",
                               [](DrawToolsUndoTest& u) {
                                 u.choose(toolCircle);
                                 u.tools().lineWidth = 4;
                                 u.tools().toolBoxWidth = 50;
                                 u.tools().toolBoxHeight = 30;
                                 u.at(300, 300);
                                 u.at(300, 300, left);
                                 u.at(300, 300);
                               }},
                      UndoCase{"Fill",
                               [](DrawToolsUndoTest& u) {
                                 u.choose(toolFill);
                                 u.tools().patternIndex = 10;
                                 u.clickAt(300, 100);
                               }},
                      UndoCase{"Text", [](DrawToolsUndoTest& u) { u.text(150, 200, "Undo me\rand me"); }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
