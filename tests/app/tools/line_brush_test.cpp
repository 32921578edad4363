#include "tools/line_brush.h"

#include <set>
#include <utility>
#include <vector>

#include "tools_fixture.h"

namespace tess {
namespace {

using Points = std::set<std::pair<int, int>>;

class BrushLineTest : public testing::ToolsTest {
 protected:
  Points blackPoints() {
    Points p;
    for (int16_t y = 40; y < 200; ++y)
      for (int16_t x = 8; x < 300; ++x)
        if (black(x, y)) p.insert({x, y});
    return p;
  }
};

struct BrushCase {
  const char* name;
  int x1, y1, x2, y2, width;
  bool vertical;       // brushLineV
  std::vector<int> j;  // minor steps, one per point along the major axis
  bool steep;
};

class BrushLineCaseTest : public BrushLineTest, public ::testing::WithParamInterface<BrushCase> {};

// Every point of the Bresenham walk painted as a run of `width` across it: centred
// at x - width / 2 for horizontal runs and y - width / 2 for vertical ones.
TEST_P(BrushLineCaseTest, PaintsTheRunsOfTheWalk) {
  const BrushCase& c = GetParam();
  const auto f = c.vertical ? brushLineV : brushLineH;
  f(ed(), static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), static_cast<int16_t>(c.x2),
    static_cast<int16_t>(c.y2), DrawMode::set, static_cast<int16_t>(c.width));
  const int left = std::min(c.x1, c.x2);
  const int startY = c.x1 <= c.x2 ? c.y1 : c.y2;
  const int endY = c.x1 <= c.x2 ? c.y2 : c.y1;
  const int yStep = endY < startY ? -1 : 1;
  Points expected;
  for (size_t i = 0; i < c.j.size(); ++i) {
    const int px = c.steep ? left + c.j[i] : left + static_cast<int>(i);
    const int py = c.steep ? startY + yStep * static_cast<int>(i) : startY + yStep * c.j[i];
    for (int k = 0; k < c.width; ++k) {
      if (c.vertical)
        expected.insert({px, py - c.width / 2 + k});
      else
        expected.insert({px - c.width / 2 + k, py});
    }
  }
  EXPECT_EQ(blackPoints(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BrushLineCaseTest,
    ::testing::Values(
        // dx 10, dy 2: minor steps after e turns positive.
        BrushCase{"FlatWidthThreeVerticalRuns",
                  100,
                  100,
                  110,
                  102,
                  3,
                  true,
                  {0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2},
                  false},
        // A tie (e = 0) takes no minor step.
        BrushCase{"TieTakesNoStep", 200, 100, 204, 102, 1, true, {0, 0, 1, 1, 2}, false},
        BrushCase{"SteepWidthTwoHorizontalRuns", 50, 60, 52, 64, 2, false, {0, 0, 1, 1, 2}, true},
        BrushCase{"RightToLeftUpwards", 150, 150, 146, 148, 1, true, {0, 0, 1, 1, 2}, false},
        BrushCase{"EqualPointsDrawNothing", 120, 120, 120, 120, 5, false, {}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(BrushLineTest, RubberLineTwiceLeavesTheScreen) {
  const std::vector<uint8_t> before = drawingArea();
  brushLineV(ed(), 30, 50, 200, 130, DrawMode::exclusiveOr, 1);
  ASSERT_NE(drawingArea(), before);
  brushLineH(ed(), 30, 50, 200, 130, DrawMode::exclusiveOr, 1);
  EXPECT_EQ(drawingArea(), before) << "both brushes touch the same pixels with width 1";
}

TEST_F(BrushLineTest, RunsStartingOutsideTheAreaAreSkipped) {
  // A vertical line on the left edge with a width-5 brush: the runs start 2 left of
  // the edge and are dropped; at the right edge a run that starts inside is painted
  // in full.
  brushLineH(ed(), 8, 100, 8, 110, DrawMode::set, 5);
  EXPECT_EQ(blackIn(8, 100, 12, 110), 0);
  brushLineH(ed(), 630, 100, 630, 110, DrawMode::set, 5);
  EXPECT_TRUE(black(628, 105));
  EXPECT_TRUE(black(632, 105)) << "past the right edge";
}

}  // namespace
}  // namespace tess
