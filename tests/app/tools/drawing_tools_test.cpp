// The pen, line and spray tools driven through the main loop, as a user draws.
#include <gtest/gtest.h>

#include "display/input.h"
#include "tools/line.h"
#include "tools/pen.h"
#include "tools/spray.h"
#include "tools_fixture.h"
#include "ui/icon_bar.h"

namespace tess {
namespace {

constexpr uint8_t left = pc::mouse::leftButton;
constexpr uint8_t right = pc::mouse::rightButton;

class DrawingToolsTest : public testing::ToolsTest {
 protected:
  void choose(uint16_t item) { chooseDrawingTool(ed(), item); }
  void width(uint8_t w) { ed().tools.lineWidth = w; }
  // A black ground to draw white on: a wide pen stroke.
  void blackBar(int x1, int x2, int y) {
    choose(toolPen);
    width(7);
    stroke({{x1, y}, {x2, y}});
  }
  // A polyline: a start point, the corners, and a right click to end.
  void polyline(const std::vector<std::pair<int, int>>& points) {
    for (const auto& [x, y] : points) {
      pass(x, y);
      click(x, y);
    }
    const auto& [x, y] = points.back();
    click(x + 1, y, right);
  }
  ::testing::AssertionResult golden(const char* name) {
    return testing_support::matchesGolden(screen(8, 40, 320, 200), name);
  }
};

TEST_F(DrawingToolsTest, PenStrokesMatchGolden) {
  blackBar(200, 300, 60);
  choose(toolPen);
  width(1);
  stroke({{20, 50}, {60, 70}, {100, 52}, {140, 120}});
  width(5);
  stroke({{20, 140}, {80, 200}, {150, 150}, {160, 230}});
  // The right button draws white across the black bar.
  width(2);
  stroke({{210, 50}, {250, 75}, {290, 48}}, right);
  EXPECT_TRUE(golden("tools_pen_strokes"));
  EXPECT_EQ(ed().app.drawColour, Ink::black) << "back to the chosen colour after a right stroke";
}

TEST_F(DrawingToolsTest, PolylinesMatchGolden) {
  blackBar(200, 300, 60);
  choose(toolLine);
  width(1);
  polyline({{20, 50}, {120, 60}, {60, 130}});
  width(4);
  choose(toolLine);
  polyline({{20, 150}, {150, 230}, {160, 160}});
  // White on the black bar with the colour icon's other colour.
  toggleColour(ed());
  width(1);
  choose(toolLine);
  polyline({{205, 60}, {295, 62}});
  EXPECT_TRUE(golden("tools_polylines"));
}

TEST_F(DrawingToolsTest, SprayMatchesGolden) {
  blackBar(200, 300, 60);
  choose(toolSpray);
  std::vector<std::pair<int, int>> black, white;
  for (int i = 0; i < 40; ++i) black.push_back({30 + 3 * i, 60 + (i % 8) * 2 + i});
  for (int i = 0; i < 25; ++i) white.push_back({210 + 3 * i, 54 + (i % 4)});
  stroke(black);
  stroke(white, right);
  // At the right and bottom edges the stamp stays inside the area.
  stroke({{631, 460}, {630, 460}});
  EXPECT_TRUE(golden("tools_spray"));
  EXPECT_GT(blackIn(622, 454, 630, 461), 0);
  EXPECT_EQ(blackIn(631, 40, 631, 461), 0) << "the stamp's right column is left of the edge";
}

TEST_F(DrawingToolsTest, PenClickWithoutMovingAndWideBrushAtTheRightEdge) {
  choose(toolPen);
  width(5);
  click(300, 200);
  EXPECT_EQ(blackIn(290, 190, 310, 210), 0);
  // At the right edge - 2 the brush is 2 pixels wide.
  stroke({{629, 100}, {629, 110}});
  EXPECT_EQ(blackIn(620, 100, 631, 110), 2 * 11);
  EXPECT_TRUE(black(628, 105));
  EXPECT_TRUE(black(629, 105));
  EXPECT_FALSE(black(630, 105));
}

TEST_F(DrawingToolsTest, LineFirstClickSetsTheStartThenSegmentsJoin) {
  choose(toolLine);
  pass(100, 100);
  click(100, 100);
  EXPECT_FALSE(ed().app.toolIdle);
  EXPECT_EQ(blackIn(8, 40, 631, 461), 0) << "only the start point is set";
  pass(200, 100);
  click(200, 100);
  pass(200, 150);
  click(200, 150);
  EXPECT_EQ(blackIn(100, 100, 200, 100), 101);
  EXPECT_EQ(blackIn(200, 100, 200, 150), 51);
  // The rubber line of the third segment, then a right click drops it.
  pass(300, 150);
  EXPECT_EQ(blackIn(201, 150, 300, 150), 100);
  click(300, 150, right);
  EXPECT_EQ(blackIn(201, 150, 300, 150), 0);
  EXPECT_TRUE(ed().app.toolIdle);
}

// Leaving the drawing area takes the rubber line off, leaves the tool idle and shows
// the cursor, wherever the cursor goes.
struct LeaveCase {
  const char* name;
  int x, y;
};

class LineLeaveTest : public DrawingToolsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LineLeaveTest, RemovesTheRubberBand) {
  choose(toolLine);
  pass(100, 100);
  click(100, 100);
  pass(200, 120);
  click(200, 120);
  const std::vector<uint8_t> segment = drawingArea();
  pass(300, 200);
  ASSERT_NE(drawingArea(), segment);
  pass(GetParam().x, GetParam().y);
  EXPECT_EQ(drawingArea(), segment);
  EXPECT_TRUE(ed().app.toolIdle);
  EXPECT_TRUE(run.machine->mouse().cursorVisible());
  // Back in the area, the next click starts a new polyline: no segment from the old
  // anchor.
  pass(400, 300);
  EXPECT_EQ(drawingArea(), segment);
  click(400, 300);
  pass(450, 300);
  click(450, 300);
  EXPECT_EQ(blackIn(400, 300, 450, 300), 51);
  EXPECT_EQ(blackIn(201, 121, 399, 299), 0);
}

INSTANTIATE_TEST_SUITE_P(Places, LineLeaveTest,
                         ::testing::Values(LeaveCase{"BetweenBarAndArea", 300, 36},
                                           LeaveCase{"IconBar", 300, 15}, LeaveCase{"LogoBox", 50, 10},
                                           LeaveCase{"BelowTheArea", 300, 470}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DrawingToolsTest, LeavingJustAfterASegmentLeavesTheLineIdle) {
  choose(toolLine);
  pass(100, 100);
  click(100, 100);
  pass(200, 100);
  click(200, 100);
  ASSERT_EQ(ed().app.feedbackX, -1);
  pass(300, 36);
  EXPECT_TRUE(ed().app.toolIdle);
  EXPECT_TRUE(run.machine->mouse().cursorVisible());
}

TEST_F(DrawingToolsTest, SprayHeldStillSpraysOnceEvery350Passes) {
  choose(toolSpray);
  pass(300, 200);
  pass(300, 200, left);  // the first held pass sprays at once
  const std::vector<uint8_t> once = drawingArea();
  ASSERT_GT(blackIn(300, 200, 307, 207), 0);
  for (int i = 1; i < 350; ++i) pass(300, 200, left);
  EXPECT_EQ(drawingArea(), once);
  pass(300, 200, left);
  EXPECT_NE(drawingArea(), once) << "the 350th pass sprays again, with the table turned";
  const std::vector<uint8_t> twice = drawingArea();
  pass(301, 200, left);
  EXPECT_NE(drawingArea(), twice) << "a moved cursor sprays at once";
}

// Undo and redo from the logo box give back the pixels exactly, for every tool.
struct UndoCase {
  const char* name;
  uint16_t tool;
  uint8_t width;
  uint8_t button;
};

class ToolUndoTest : public DrawingToolsTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(ToolUndoTest, UndoThenRedo) {
  const UndoCase& c = GetParam();
  blackBar(100, 500, 300);
  click(600, 15);  // the readout box twice stores the page
  click(600, 15);
  const std::vector<uint8_t> stored = drawingArea();
  choose(c.tool);
  width(c.width);
  if (c.tool == toolLine) {
    polyline({{90, 280}, {510, 320}, {300, 100}});
  } else {
    stroke({{90, 280}, {200, 310}, {300, 290}, {510, 320}}, c.button);
  }
  const std::vector<uint8_t> drawn = drawingArea();
  ASSERT_NE(drawn, stored);
  EXPECT_TRUE(ed().app.undoArmed);
  click(50, 10);
  EXPECT_EQ(drawingArea(), stored);
  click(50, 10);
  EXPECT_EQ(drawingArea(), drawn);
  click(50, 10);
  EXPECT_EQ(drawingArea(), stored);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolUndoTest,
                         ::testing::Values(UndoCase{"ThinPen", toolPen, 1, left},
                                           UndoCase{"ThickWhitePen", toolPen, 6, right},
                                           UndoCase{"Polyline", toolLine, 3, left},
                                           UndoCase{"Spray", toolSpray, 1, left},
                                           UndoCase{"WhiteSpray", toolSpray, 1, right}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
