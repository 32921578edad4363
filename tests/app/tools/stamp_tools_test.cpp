// The Eraser, Rectangle and Circle driven through the main loop: stamps against golden
// pictures, the tool box's resizing, the outline taken off when the cursor leaves, and
// stamps at the edges of the drawing area.
#include <gtest/gtest.h>

#include "display/input.h"
#include "drawtools_input.h"
#include "tools/circle.h"
#include "tools/tool_box.h"
#include "tools_fixture.h"

namespace tess {
namespace {

constexpr uint8_t left = pc::mouse::leftButton;

class StampToolsTest : public testing::ToolsTest {
 protected:
  // The tool as the Tools list chooses it, then the settings.
  void choose(uint16_t tool, uint8_t colour = 1, uint8_t width = 1) {
    if (static_cast<uint8_t>(ed().tools.selectedColour) != colour) toggleColour(ed());
    chooseDrawingTool(ed(), tool);
    ed().tools.lineWidth = width;
  }
  void boxSize(int16_t w, int16_t h) {
    ed().tools.toolBoxWidth = w;
    ed().tools.toolBoxHeight = h;
  }
  void stampAt(int x, int y) {
    pass(x, y);
    pass(x, y, left);
    pass(x, y);
  }
  // Off the drawing area and every other region: the main loop's leave step.
  void leave() { pass(300, ed().display.layout.maxY - 1); }
  void blackBand(int16_t y1, int16_t y2) {
    for (int16_t y = y1; y <= y2; ++y) hLine(ed(), 8, y, 327, 0x00);
  }
  pc::Frame fullScreen() {
    pc::Frame f;
    run.machine->video().render(f);
    return f;
  }
};

struct StampCase {
  const char* name;
  uint16_t tool;
  uint8_t colour;
  uint8_t width;
  uint8_t style;
  uint8_t pattern;
  int16_t boxW, boxH;  // the tool box, or the radii
};

class StampGoldenTest : public StampToolsTest, public ::testing::WithParamInterface<StampCase> {};

// Single stamps on white and on black, and a held button dragged across both.
TEST_P(StampGoldenTest, MatchesGolden) {
  const StampCase& c = GetParam();
  blackBand(150, 239);
  choose(c.tool, c.colour, c.width);
  ed().tools.boxStyle = c.style;
  ed().tools.patternIndex = c.pattern;
  boxSize(c.boxW, c.boxH);
  stampAt(40, 70);
  stampAt(240, 190);
  pass(60, 120);
  for (int i = 0; i <= 10; ++i) pass(60 + 16 * i, 120 + 8 * i, left);
  pass(220, 200);
  leave();
  EXPECT_TRUE(testing_support::matchesGolden(screen(8, 40, 320, 200), std::string("stamp_") + c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, StampGoldenTest,
    ::testing::Values(StampCase{"eraser_black", toolEraser, 1, 1, 0, 0, 8, 8},
                      StampCase{"eraser_white_wide", toolEraser, 0, 1, 0, 0, 16, 12},
                      StampCase{"rectangle_frame", toolRectangle, 1, 1, 0, 0, 20, 14},
                      StampCase{"rectangle_frame_width3", toolRectangle, 1, 3, 0, 0, 24, 16},
                      StampCase{"rectangle_frame_white", toolRectangle, 0, 2, 0, 0, 24, 16},
                      StampCase{"rectangle_framed_pattern5", toolRectangle, 1, 1, 1, 5, 30, 20},
                      StampCase{"rectangle_pattern12_white", toolRectangle, 0, 2, 2, 12, 30, 20},
                      StampCase{"rectangle_pattern19", toolRectangle, 1, 1, 2, 19, 30, 20},
                      StampCase{"circle_thin", toolCircle, 1, 1, 0, 0, 8, 8},
                      StampCase{"circle_wide", toolCircle, 1, 5, 0, 0, 20, 12},
                      StampCase{"circle_white", toolCircle, 0, 3, 0, 0, 16, 16}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(StampToolsTest, BlackFrameIsNinePixelsOnASide) {
  choose(toolRectangle);
  stampAt(100, 100);
  leave();
  EXPECT_EQ(blackIn(90, 90, 120, 120), 32);
  for (const auto& [x, y] : {std::pair{100, 100}, {108, 100}, {100, 108}, {108, 108}})
    EXPECT_TRUE(black(static_cast<int16_t>(x), static_cast<int16_t>(y))) << x << "," << y;
  EXPECT_FALSE(black(104, 104));
}

TEST_F(StampToolsTest, WidthThreeNestsOneRingOutsideOneOnOneInside) {
  choose(toolRectangle, 1, 3);
  stampAt(100, 100);
  leave();
  for (int16_t k = -1; k <= 1; ++k) {
    const auto a = static_cast<int16_t>(100 + k);
    const auto b = static_cast<int16_t>(108 - k);
    EXPECT_EQ(blackIn(a, a, b, a), b - a + 1) << "top of ring " << k;
    EXPECT_EQ(blackIn(a, a, a, b), b - a + 1) << "left of ring " << k;
  }
  EXPECT_EQ(blackIn(102, 102, 106, 106), 0);
  EXPECT_FALSE(black(98, 98));
}

TEST_F(StampToolsTest, EraserPaintsTheOtherColour) {
  blackBand(90, 130);
  choose(toolEraser);
  stampAt(100, 100);
  leave();
  EXPECT_EQ(blackIn(100, 100, 108, 108), 0) << "black chosen: the eraser paints white";
  choose(toolEraser, 0);
  stampAt(200, 60);
  leave();
  EXPECT_EQ(blackIn(200, 60, 208, 68), 81) << "white chosen: it paints black";
}

// Every box and circle tool takes its outline off when the cursor leaves, also after
// a resize and after a stamp.
struct LeaveCase {
  const char* name;
  uint16_t tool;
  bool stamp;
};
class OutlineLeaveTest : public StampToolsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(OutlineLeaveTest, NothingStaysBehind) {
  const LeaveCase& c = GetParam();
  choose(c.tool);
  if (c.stamp) {
    stampAt(300, 300);
    leave();
  }
  const std::vector<uint8_t> before = drawingArea();
  pass(100, 100);
  pass(130, 110);
  testing::InputSteps()
      .hold(130, 110, testing::InputSteps::right)
      .hold(170, 150, testing::InputSteps::right)
      .move(170, 150)
      .move(140, 120)
      .run(run);
  pass(150, 130);
  EXPECT_NE(drawingArea(), before) << "an outline is shown";
  leave();
  EXPECT_EQ(drawingArea(), before);
  EXPECT_TRUE(run.machine->mouse().cursorVisible());
  EXPECT_TRUE(ed().app.toolIdle);
}

INSTANTIATE_TEST_SUITE_P(Tools, OutlineLeaveTest,
                         ::testing::Values(LeaveCase{"Eraser", toolEraser, false},
                                           LeaveCase{"Rectangle", toolRectangle, false},
                                           LeaveCase{"RectangleAfterStamp", toolRectangle, true},
                                           LeaveCase{"Circle", toolCircle, false},
                                           LeaveCase{"CircleAfterStamp", toolCircle, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// The right button held at the anchor, the moves of the resizing loop, the release.
struct ResizeCase {
  const char* name;
  uint16_t tool;
  std::vector<std::pair<int, int>> moves;  // from the anchor
  int16_t width, height;
};
class ResizeTest : public StampToolsTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeTest, TakesOnlyAllowedSizes) {
  const ResizeCase& c = GetParam();
  choose(c.tool);
  pass(200, 200);
  testing::InputSteps steps;
  steps.hold(200, 200, testing::InputSteps::right);
  for (const auto& [dx, dy] : c.moves) steps.hold(200 + dx, 200 + dy, testing::InputSteps::right);
  steps.move(200 + c.moves.back().first, 200 + c.moves.back().second).run(run);
  EXPECT_EQ(ed().tools.toolBoxWidth, c.width);
  EXPECT_EQ(ed().tools.toolBoxHeight, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ResizeTest,
    ::testing::Values(ResizeCase{"BoxAboveAndLeftIsRefused", toolEraser, {{-10, -10}}, 8, 8},
                      ResizeCase{"BoxOneWideTwentyHigh", toolEraser, {{-10, 20}}, 1, 20},
                      ResizeCase{"BoxGrows", toolRectangle, {{40, 12}, {60, 30}}, 60, 30},
                      ResizeCase{"BoxThreeByThreeIsRefused", toolRectangle, {{3, 3}}, 8, 8},
                      ResizeCase{"CircleNarrowerThanEightIsRefused", toolCircle, {{5, 30}}, 8, 8},
                      ResizeCase{"CircleFlatterThanTwoIsRefused", toolCircle, {{30, 1}}, 8, 8},
                      ResizeCase{"CircleEitherSideOfTheCentre", toolCircle, {{-40, 12}, {30, -10}}, 30, 10}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(StampToolsTest, ThinRingIsClosedAndItsOutlineHasAxisGaps) {
  choose(toolCircle);
  const std::vector<uint8_t> blank = drawingArea();
  pass(200, 200);
  EXPECT_TRUE(black(207, 203)) << "the outline elsewhere";
  for (const auto& [x, y] : {std::pair{208, 200}, {192, 200}, {200, 208}, {200, 192}})
    EXPECT_FALSE(black(static_cast<int16_t>(x), static_cast<int16_t>(y))) << "outline gap " << x << "," << y;
  pass(200, 200, left);
  for (const auto& [x, y] : {std::pair{208, 200}, {192, 200}, {200, 208}, {200, 192}})
    EXPECT_TRUE(black(static_cast<int16_t>(x), static_cast<int16_t>(y))) << "ring " << x << "," << y;
  EXPECT_NE(drawingArea(), blank);
}

// Stamps reaching past the corners of the drawing area change nothing outside it,
// but for the rings a wide frame puts outside its clipped box.
struct EdgeCase {
  const char* name;
  uint16_t tool;
  uint8_t colour;
  uint8_t width;
  int16_t reach;  // pixels a stamp may paint beyond the area
};
class EdgeStampTest : public StampToolsTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeStampTest, StaysInsideTheArea) {
  const EdgeCase& c = GetParam();
  choose(c.tool, c.colour, c.width);
  ed().tools.boxStyle = 1;
  ed().tools.patternIndex = 16;
  boxSize(c.tool == toolCircle ? 60 : 90, c.tool == toolCircle ? 40 : 70);
  const pc::Frame before = fullScreen();
  const ScreenLayout& l = ed().display.layout;
  const std::vector<std::pair<int, int>> corners = {{l.drawLeft, l.drawTop},
                                                    {l.drawRight - 1, l.drawTop},
                                                    {l.drawLeft, l.drawBottom - 1},
                                                    {l.drawRight - 1, l.drawBottom - 1}};
  for (const auto& [x, y] : corners) stampAt(x, y);
  leave();
  const pc::Frame after = fullScreen();
  int changed = 0;
  for (int y = iconBarBottom + 1; y < l.drawBottom + 2; ++y)
    for (int x = 0; x <= l.maxX; ++x) {
      const bool inside = x >= l.drawLeft - c.reach && x <= l.drawRight + c.reach &&
                          y >= l.drawTop - c.reach && y <= l.drawBottom + c.reach;
      if (!inside && after.at(x, y) != before.at(x, y)) ++changed;
    }
  EXPECT_EQ(changed, 0);
  EXPECT_NE(blackIn(l.drawLeft, l.drawTop, l.drawRight, l.drawBottom), 0);
}

INSTANTIATE_TEST_SUITE_P(Tools, EdgeStampTest,
                         ::testing::Values(EdgeCase{"BlackEraser", toolEraser, 0, 1, 0},
                                           EdgeCase{"RectangleWidth7", toolRectangle, 1, 7, 3},
                                           EdgeCase{"Circle", toolCircle, 1, 1, 0},
                                           EdgeCase{"CircleWidth7", toolCircle, 1, 7, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
