#include "scan/select_area.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "display/input.h"
#include "scan/bitblt.h"
#include "scan/overview.h"
#include "scan/scan_fixture.h"

namespace tess {
namespace {

using testing::EditorRun;
using testing::leftDown;
using testing::MouseStep;
using testing::rightDown;

class SelectAreaTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(run.start().has_value()) << run.host.console; }
  Editor& ed() { return *run.ed; }
  EditorRun run;
};

// Drags the bottom-right corner with the right button held to (x + dx, y + dy).
std::vector<MouseStep> resizeTo(int x, int y, int dx, int dy) {
  // A step with x = -1 leaves the cursor where the program put it, so the release does not move
  // it.
  return {
      {x, y, rightDown}, {x + dx, y + dy, rightDown}, {x + dx, y + dy, rightDown}, {-1, -1, 0}, {-1, -1, 0}};
}

struct ResizeCase {
  const char* name;
  int x, y;
  bool resize;
  int dx, dy;
  int16_t x2, y2;  // expected corners; x1, y1 are x, y
};
void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class SelectResizeTest : public SelectAreaTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(SelectResizeTest, DefinesTheRectangleAndLeavesTheScreenAsItWas) {
  const ResizeCase& c = GetParam();
  Editor& e = ed();
  const std::vector<uint8_t> before = testing::drawingAreaPixels(e);
  std::vector<MouseStep> steps = {{c.x, c.y, 0}, {c.x, c.y, 0}};
  if (c.resize) {
    const std::vector<MouseStep> r = resizeTo(c.x, c.y, c.dx, c.dy);
    steps.insert(steps.end(), r.begin(), r.end());
  }
  // The click goes back to (x, y), because the rectangle is accepted with its top-left corner at
  // the cursor and that corner is expected unchanged.
  for (const MouseStep& s : testing::clickAt(c.x, c.y)) steps.push_back(s);
  testing::playMouse(run, steps);
  // Values the plain form must not use: it starts at 16 and puts these back before returning.
  e.scan.selection.width = 99;
  e.scan.selection.height = 77;

  ASSERT_EQ(selectArea(e, SelectForm::plain), 0);
  const SelectionState& s = e.scan.selection;
  EXPECT_EQ(s.x1, c.x);
  EXPECT_EQ(s.y1, c.y);
  EXPECT_EQ(s.x2, c.x2);
  EXPECT_EQ(s.y2, c.y2);
  // Counts whole bytes only: 200 to 216 is 17 pixels, so 2 bytes, while rows counts all 17.
  EXPECT_EQ(s.bytes, (c.x2 - c.x + 1) / 8);
  EXPECT_EQ(s.rows, c.y2 - c.y + 1);
  EXPECT_EQ(s.width, 99) << "the caller's size comes back";
  EXPECT_EQ(s.height, 77);
  // The last frame drawn (and removed) showed its clipped corners.
  const int16_t* readout = e.app.status.readout;
  EXPECT_EQ(readout[0], c.x);
  EXPECT_EQ(readout[1], c.y);
  EXPECT_EQ(readout[2], c.x2);
  EXPECT_EQ(readout[3], c.y2);
  EXPECT_EQ(testing::drawingAreaPixels(e), before) << "the inverted frame is gone";
  // Zero means that each hiding of the cursor was matched by a show.
  EXPECT_EQ(run.machine->mouse().hideCounter(), 0);
}

// A resize is refused when both sides are under 4: 2 by 3 keeps the starting size, while 2 by 30
// is taken as it is. Near the edge, 620 + 16 = 636 is cut to 631 and 455 + 16 = 471 to 461.
INSTANTIATE_TEST_SUITE_P(
    Resizes, SelectResizeTest,
    ::testing::Values(ResizeCase{"StartsAtSixteen", 200, 150, false, 0, 0, 216, 166},
                      ResizeCase{"Grows", 200, 150, true, 40, 30, 240, 180},
                      ResizeCase{"BothSidesBelowFourRefused", 200, 150, true, 2, 3, 216, 166},
                      ResizeCase{"OneSideBelowFourTaken", 200, 150, true, 2, 30, 202, 180},
                      ResizeCase{"ClampedToTheDrawingArea", 620, 455, false, 0, 0, 631, 461}),
    [](const auto& param) { return std::string(param.param.name); });

// (8, 40) is the drawing area's top-left corner, so a click outside lands on the nearest point
// inside.
TEST_F(SelectAreaTest, TheCursorIsConfinedToTheDrawingArea) {
  testing::playMouse(run, testing::clickAt(2, 5));
  ASSERT_EQ(selectArea(ed(), SelectForm::plain), 0);
  EXPECT_EQ(ed().scan.selection.x1, 8);
  EXPECT_EQ(ed().scan.selection.y1, 40);
}

class OverviewSelectTest : public SelectAreaTest {
 protected:
  // The base start-up comes first, since the overview is built from the running editor's page and
  // drawn on its screen.
  void SetUp() override {
    SelectAreaTest::SetUp();
    placeOverview(ed(), OverviewLayout::centred);
    buildOverview(ed());
    drawOverviewFrame(ed());
  }
};

TEST_F(OverviewSelectTest, RightButtonAbandonsWhereAllowed) {
  Editor& e = ed();
  const OverviewFrame& f = e.scan.overview;
  SelectionState& s = e.scan.selection;
  s.width = 20;
  s.height = 10;
  s.x1 = 1;
  s.mayAbandon = true;
  std::vector<MouseStep> steps = {{f.x0 + 30, f.y0 + 30, 0},
                                  {f.x0 + 30, f.y0 + 30, rightDown},
                                  {f.x0 + 30, f.y0 + 30, rightDown},
                                  {f.x0 + 30, f.y0 + 30, 0}};
  testing::playMouse(run, steps);
  run.host.console.clear();
  EXPECT_EQ(selectArea(e, SelectForm::overview), -1);
  EXPECT_TRUE(s.abandoned);
  EXPECT_EQ(s.x1, 1) << "no corners are defined";
  EXPECT_EQ(run.host.console, "\a");
  EXPECT_EQ(e.display.mouse.right, Button::released) << "returns once the button is up";
  EXPECT_EQ(run.machine->mouse().hideCounter(), 0);
}

TEST_F(OverviewSelectTest, RectangleStaysInsideTheOverview) {
  Editor& e = ed();
  const OverviewFrame& f = e.scan.overview;
  SelectionState& s = e.scan.selection;
  s.width = 50;
  s.height = 40;
  // Asked for beyond the bottom-right corner, then grown past it.
  std::vector<MouseStep> steps = {{f.x0 + 300, f.y0 + 240, 0}, {f.x0 + 300, f.y0 + 240, 0}};
  const std::vector<MouseStep> r = resizeTo(f.x0 + 300, f.y0 + 240, 100, 100);
  steps.insert(steps.end(), r.begin(), r.end());
  // Clicks wherever the program holds the cursor, so the script need not know the clamped corner.
  for (const MouseStep& m : testing::clickAt(-1, -1)) steps.push_back(m);
  testing::playMouse(run, steps);
  ASSERT_EQ(selectArea(e, SelectForm::overview), 0);
  // 300 + 50 and 240 + 40 both pass the 316 x 249 overview, so the rectangle is pushed back by its
  // own size. The resize by 100 then has no room, and the size stays 50 by 40.
  EXPECT_EQ(s.x1, overviewRight(f) - 50);
  EXPECT_EQ(s.y1, overviewBottom(f) - 40);
  EXPECT_EQ(s.x2, overviewRight(f));
  EXPECT_EQ(s.y2, overviewBottom(f));
}

TEST_F(OverviewSelectTest, SizePreviewShrinksTheOverviewIntoTheRectangle) {
  Editor& e = ed();
  const OverviewFrame& f = e.scan.overview;
  SelectionState& s = e.scan.selection;
  s.width = 316;
  s.height = f.height;
  s.sizePreviewMode = true;
  // The cursor is ignored: the rectangle stays at the overview's corner.
  std::vector<MouseStep> steps = {{300, 300, 0},
                                  {300, 300, rightDown},
                                  {f.x0 + 158, f.y0 + 124, rightDown},
                                  {f.x0 + 158, f.y0 + 124, rightDown},
                                  {-1, -1, 0}};
  for (const MouseStep& m : testing::clickAt(-1, -1)) steps.push_back(m);
  testing::playMouse(run, steps);
  ASSERT_EQ(selectArea(e, SelectForm::overview), 0);
  s.sizePreviewMode = false;
  EXPECT_EQ(s.x1, f.x0);
  EXPECT_EQ(s.y1, f.y0);
  EXPECT_EQ(s.x2, f.x0 + 158);
  EXPECT_EQ(s.y2, f.y0 + 124);
  EXPECT_EQ(s.shownWidth, 158);
  // Halved both ways: every second overview pixel of every second row.
  const BitImage o = overviewImage(e);
  for (int y = 0; y < 124; ++y)
    for (int x = 0; x < 158; ++x) {
      const int want =
          e.pc.memory().read8(o.rowAddress(2 * y) + static_cast<uint32_t>(2 * x / 8)) >> (7 - 2 * x % 8) & 1;
      ASSERT_EQ(testing::screenPixel(e, f.x0 + x, f.y0 + y), want) << x << "," << y;
    }
  // Black where the larger overview was, and the white edge at x0 + 316.
  for (int y = f.y0; y < f.y0 + f.height; ++y) {
    EXPECT_EQ(testing::screenPixel(e, f.x0 + 200, y), 0) << y;
    EXPECT_EQ(testing::screenPixel(e, f.x0 + 316, y), 1) << y;
  }
  EXPECT_EQ(testing::screenPixel(e, f.x0 + 10, f.y0 + 200), 0);
}

}  // namespace
}  // namespace tess
