// The pattern icon: the panel of twenty patterns on a left click, the box styles on a
// right click, the sample; the panel leaves the screen and a pending redo as they were.
#include "tools/pattern_icon.h"

#include <gtest/gtest.h>

#include "drawtools_input.h"
#include "tools_fixture.h"
#include "ui/icon_bar.h"

namespace tess {
namespace {

using testing::InputSteps;

class PatternIconTest : public testing::ToolsTest {
 protected:
  int iconX() { return iconLeft(ed(), iconPattern) + 18; }
  int panelX() { return iconLeft(ed(), iconPattern) - 17; }
  static constexpr int panelY = iconBarBottom - 3;
  // The screen below the icon bar, where the panel opens.
  std::vector<uint8_t> belowBar() {
    pc::Frame f;
    run.machine->video().render(f);
    return {f.pixels.begin() + (iconBarBottom + 1) * f.width, f.pixels.end()};
  }
  pc::Frame sample() { return screen(iconLeft(ed(), iconPattern) + 4, 4, 30, 26); }
};

struct CellCase {
  const char* name;
  int dx, dy;  // the click from the panel's corner
  uint8_t pattern;
};
class PatternPanelTest : public PatternIconTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(PatternPanelTest, PicksTheCellAndPutsTheScreenBack) {
  const CellCase& c = GetParam();
  const std::vector<uint8_t> before = belowBar();
  InputSteps().click(iconX(), 15).click(panelX() + c.dx, panelY + c.dy).move(300, 300).run(run);
  EXPECT_EQ(ed().tools.patternIndex, c.pattern);
  EXPECT_EQ(ed().tools.boxStyle, 2) << "a frame alone becomes a pattern";
  EXPECT_TRUE(belowBar() == before);
}

INSTANTIATE_TEST_SUITE_P(Cells, PatternPanelTest,
                         ::testing::Values(CellCase{"FirstCell", 10, 10, 0},
                                           CellCase{"SecondColumn", 26, 10, 1},
                                           CellCase{"LastColumn", 58, 10, 3},
                                           CellCase{"ThirdRow", 42, 42, 10}, CellCase{"LastCell", 58, 74, 19},
                                           // The cursor is held inside the grid.
                                           CellCase{"AboveAndLeftOfTheGrid", -20, -20, 0},
                                           CellCase{"BelowAndRightOfTheGrid", 120, 150, 19},
                                           CellCase{"OnACellBorder", 18, 34, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PatternIconTest, PanelMatchesGoldenWhileOpen) {
  pc::Frame panel;
  InputSteps()
      .click(iconX(), 15)
      .move(panelX() + 30, panelY + 30)
      .then([&] { panel = screen(panelX(), panelY, 81, 97); })
      .click(panelX() + 30, panelY + 30)
      .run(run);
  EXPECT_TRUE(testing_support::matchesGolden(panel, "pattern_panel"));
}

TEST_F(PatternIconTest, RightReleaseInThePanelKeepsThePattern) {
  ed().tools.patternIndex = 7;
  InputSteps().click(iconX(), 15).click(panelX() + 58, panelY + 74, InputSteps::right).run(run);
  EXPECT_EQ(ed().tools.patternIndex, 7);
  EXPECT_EQ(ed().tools.boxStyle, 2);
}

// Three right clicks go round the styles; the sample shows each over the pattern.
TEST_F(PatternIconTest, RightClicksCycleTheStylesWithTheirSample) {
  ed().tools.patternIndex = 16;
  pc::Frame strip;
  strip.width = 3 * 30;
  strip.height = 26;
  strip.pixels.assign(static_cast<size_t>(strip.width * strip.height), 0);
  for (const uint8_t style : {1, 2, 0}) {
    InputSteps().click(iconX(), 15, InputSteps::right).run(run);
    EXPECT_EQ(ed().tools.boxStyle, style);
    const pc::Frame s = sample();
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        strip.pixels[static_cast<size_t>(y * strip.width + style * 30 + x)] = s.at(x, y);
  }
  EXPECT_TRUE(testing_support::matchesGolden(strip, "pattern_icon_styles"));
}

// After an undo the UndoBuffer holds the stroke for the redo; the panel must not
// take its place.
TEST_F(PatternIconTest, RedoAfterThePanelBringsTheStrokeBack) {
  chooseDrawingTool(ed(), toolPen);
  ed().tools.lineWidth = 5;
  stroke({{100, 50}, {300, 80}, {200, 120}});
  const std::vector<uint8_t> drawn = drawingArea();
  click(40, 10);
  ASSERT_NE(drawingArea(), drawn) << "undone";
  InputSteps().click(iconX(), 15).click(panelX() + 26, panelY + 26).move(300, 300).run(run);
  ASSERT_EQ(ed().tools.patternIndex, 5);
  click(40, 10);
  EXPECT_EQ(drawingArea(), drawn);
}

}  // namespace
}  // namespace tess
