#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>
#include <utility>

#include "display/raster.h"
#include "support/screen.h"

namespace tess {
namespace {

using testing_support::AdapterCase;
using testing_support::kAdapters;
using testing_support::Screen;

// One operation on row y of a white screen whose pixels 8 to 31 start as `before`.
struct RowCase {
  const char* name;
  const char* before;  // 24 pixels from x = 8, '#' black
  std::function<void(Display&, int16_t y)> op;
  const char* after;
};

class RowOpTest : public ::testing::TestWithParam<std::tuple<AdapterCase, RowCase>> {};

TEST_P(RowOpTest, ChangesOnlyItsPixels) {
  const auto& [adapter, c] = GetParam();
  // Divided by 4 these leave 1, 2, 3 and 0, and starting at 5 leaves a real row above for the y -
  // 1 check.
  for (int16_t y : {5, 6, 7, 8}) {  // every bank of the interleaved layouts
    Screen s(adapter);
    for (int i = 0; i < 24; ++i) s.setPixel(8 + i, y, c.before[i] == '.');
    c.op(s.ed(), y);
    EXPECT_EQ(s.row(8, y, 24), c.after) << "row " << y;
    EXPECT_EQ(s.row(0, y, 8) + s.row(32, y, 16), std::string(24, '.')) << "the bytes around stay white";
    EXPECT_EQ(s.row(0, y - 1, 48), std::string(48, '.')) << "the row above stays white";
    EXPECT_EQ(s.row(0, y + 1, 48), std::string(48, '.')) << "the row below stays white";
  }
}

const RowCase kRowCases[] = {
    // Pixels 8 to 31.
    {"ReplaceAcrossTwoBytes", "........................",
     [](Display& ed, int16_t y) { blitReplace(ed, 13, y, 8, 0x00); }, ".....########..........."},
    {"ReplaceTakesTopBits", "########################",
     [](Display& ed, int16_t y) { blitReplace(ed, 13, y, 3, 0xBF); }, "#####.#.################"},
    {"ReplaceCountAbove8IsTaken8", "........................",
     [](Display& ed, int16_t y) { blitReplace(ed, 13, y, 12, 0x00); }, ".....########..........."},
    {"ReplaceCountZeroChangesNothing", "........................",
     [](Display& ed, int16_t y) { blitReplace(ed, 13, y, 0, 0x00); }, "........................"},
    {"ClearWhereSet", "........................",
     [](Display& ed, int16_t y) { blitClearWhereSet(ed, 13, y, 8, 0xF0); }, ".....####..............."},
    {"ClearWhereClear", "........................",
     [](Display& ed, int16_t y) { blitClearWhereClear(ed, 13, y, 8, 0xF0); }, ".........####..........."},
    {"XorInverts", "....####....####....####", [](Display& ed, int16_t y) { blitXor(ed, 10, y, 8, 0xFF); },
     "..##....##..####....####"},
    {"OrSetsWhite", "########################", [](Display& ed, int16_t y) { blitOr(ed, 13, y, 4, 0xA0); },
     "#####.#.################"},
    {"HLineThreePixels", "........................",
     [](Display& ed, int16_t y) { hLine(ed, 10, y, 12, 0x00); }, "..###..................."},
    {"HLineByteAlignedPattern", "........................",
     [](Display& ed, int16_t y) { hLine(ed, 10, y, 28, 0xAA); }, "...#.#.#.#.#.#.#.#.#...."},
    {"HLineOnePixel", "########################", [](Display& ed, int16_t y) { hLine(ed, 15, y, 15, 0xFF); },
     "#######.################"},
    {"HLineEndsOnByteEdges", "........................",
     [](Display& ed, int16_t y) { hLine(ed, 8, y, 23, 0x00); }, "################........"},
    {"XorHLine", "....####....####....####", [](Display& ed, int16_t y) { xorHLine(ed, 9, y, 26, 0xFF); },
     ".###....####....###.####"},
    {"XorHLineWithPattern", "........................",
     [](Display& ed, int16_t y) { xorHLine(ed, 9, y, 26, 0x0F); }, "....####....####........"},
};

INSTANTIATE_TEST_SUITE_P(Ops, RowOpTest,
                         ::testing::Combine(::testing::ValuesIn(kAdapters), ::testing::ValuesIn(kRowCases)),
                         [](const auto& p) {
                           // gtest wants names that are unique in the suite and made of letters,
                           // digits and underscores, so new adapter and case names must keep to
                           // that.
                           return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
                         });

// Exclusive-or feedback must vanish when drawn twice: every rubber band relies on it.
struct XorCase {
  const char* name;
  std::function<void(Display&)> draw;
};

class XorTwiceTest : public ::testing::TestWithParam<std::tuple<AdapterCase, XorCase>> {};

TEST_P(XorTwiceTest, RestoresTheScreen) {
  const auto& [adapter, c] = GetParam();
  Screen s(adapter);
  s.scramble();
  const pc::Frame before = s.frame();
  c.draw(s.ed());
  // Without this check an operation that draws nothing would pass, as the comparison after the
  // second draw holds for it too.
  EXPECT_NE(s.frame().pixels, before.pixels);
  c.draw(s.ed());
  EXPECT_EQ(s.frame().pixels, before.pixels);
}

const XorCase kXorCases[] = {
    {"BlitXor", [](Display& ed) { blitXor(ed, 101, 33, 7, 0xD5); }},
    {"XorHLine", [](Display& ed) { xorHLine(ed, 3, 77, 611, 0x5A); }},
    {"DrawLineShallow", [](Display& ed) { drawLine(ed, 600, 150, 20, 41, DrawMode::exclusiveOr, Ink::white); }},
    {"DrawLineSteep", [](Display& ed) { drawLine(ed, 300, 10, 310, 190, DrawMode::exclusiveOr, Ink::white); }},
    {"InvertBytes", [](Display& ed) { invertBytes(ed, 17, 3, 30, 190); }},
    {"PlotRun", [](Display& ed) { plotRun(ed, 100, 100, 5, DrawMode::exclusiveOr, Ink::white); }},
};

INSTANTIATE_TEST_SUITE_P(Ops, XorTwiceTest,
                         ::testing::Combine(::testing::ValuesIn(kAdapters), ::testing::ValuesIn(kXorCases)),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
                         });

// Bresenham points, in screen coordinates, on a white screen.
struct LineCase {
  const char* name;
  int16_t x1, y1, x2, y2;
  std::set<std::pair<int, int>> points;
};

class DrawLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(DrawLineTest, SetsTheBresenhamPoints) {
  const LineCase& c = GetParam();
  for (const AdapterCase& adapter : kAdapters) {
    Screen s(adapter);
    // Mode 1 inverts, so on white every line point comes out black.
    drawLine(s.ed(), c.x1, c.y1, c.x2, c.y2, DrawMode::exclusiveOr, Ink::white);
    // In this mode a point visited twice would turn white again and be missing here, so the set
    // also shows that no point is drawn double.
    std::set<std::pair<int, int>> black;
    // The scan covers 40 by 40 pixels, so a new case must keep its points below 40 both ways.
    // These rows lie above the CGA drawing area, which starts at row 40, yet the points are
    // expected there too: drawLine is not held to the area that plotRun checks.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        if (!s.pixel(x, y)) black.insert({x, y});
    EXPECT_EQ(black, c.points) << adapter.name;
  }
}

// The two shallow cases share their points, so swapping the ends must not change that line. In the
// steep cases y = 4 falls exactly halfway between columns 2 and 3, and the tie stays in column 2,
// where the line starts.
INSTANTIATE_TEST_SUITE_P(
    Points, DrawLineTest,
    ::testing::Values(LineCase{"OnePoint", 5, 5, 5, 5, {{5, 5}}},
                      LineCase{"ShallowFromTheLeft", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
                      LineCase{"ShallowFromTheRight", 3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
                      LineCase{"Upwards", 0, 3, 3, 2, {{0, 3}, {1, 3}, {2, 2}, {3, 2}}},
                      LineCase{"Steep", 2, 2, 3, 6, {{2, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}}},
                      LineCase{"SteepUpwards", 2, 6, 3, 2, {{2, 6}, {2, 5}, {2, 4}, {3, 3}, {3, 2}}},
                      LineCase{"Vertical", 7, 9, 7, 6, {{7, 6}, {7, 7}, {7, 8}, {7, 9}}},
                      LineCase{"Diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}}),
    [](const auto& p) { return std::string(p.param.name); });

// Mode 0 paints the line in the ink given.
struct LineColourCase {
  const char* name;
  Ink ink;
  bool black;
};

class LineColourTest : public ::testing::TestWithParam<LineColourCase> {};

TEST_P(LineColourTest, TakesTheInk) {
  const LineColourCase& c = GetParam();
  Screen s(kAdapters[0]);
  s.fill(0x55);  // both colours under the line
  Display& ed = s.ed();
  drawLine(ed, 10, 20, 30, 20, DrawMode::set, c.ink);
  EXPECT_EQ(s.row(10, 20, 21), std::string(21, c.black ? '#' : '.'));
}

INSTANTIATE_TEST_SUITE_P(Rule, LineColourTest,
                         ::testing::Values(LineColourCase{"Black", Ink::black, true},
                                           LineColourCase{"White", Ink::white, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PlotRun, ClipsByItsStartPointOnly) {
  Screen s(kAdapters[2]);  // CGA: drawing area 8..631 x 40..181
  Display& ed = s.ed();
  plotRun(ed, 7, 50, 5, DrawMode::set, Ink::black);    // left of the area: nothing
  plotRun(ed, 8, 182, 5, DrawMode::set, Ink::black);   // below the area: nothing
  plotRun(ed, 629, 60, 5, DrawMode::set, Ink::black);  // inside: all five, past the right edge
  plotRun(ed, 8, 40, 3, DrawMode::set, Ink::black);    // the corner is inside
  EXPECT_EQ(s.row(0, 50, 16), std::string(16, '.'));
  EXPECT_EQ(s.row(0, 182, 16), std::string(16, '.'));
  EXPECT_EQ(s.row(624, 60, 16), ".....#####......");
  EXPECT_EQ(s.row(0, 40, 16), "........###.....");
  plotRun(ed, 630, 60, 2, DrawMode::set, Ink::white);
  EXPECT_EQ(s.row(624, 60, 16), ".....#..##......");
}

TEST(GetPixel, ReadsEachBank) {
  for (const AdapterCase& adapter : kAdapters) {
    Screen s(adapter);
    // Multiplying y by 3 puts the black pixels at places 0, 3, 6, 1, 4, 7, 2 and 5 of their bytes,
    // so the eight rows also try each bit position once.
    for (int y = 0; y < 8; ++y) s.setPixel(y * 3, y, 0);
    for (int y = 0; y < 8; ++y) {
      EXPECT_EQ(getPixel(s.ed(), static_cast<int16_t>(y * 3), static_cast<int16_t>(y)), 0) << adapter.name;
      EXPECT_EQ(getPixel(s.ed(), static_cast<int16_t>(y * 3 + 1), static_cast<int16_t>(y)), 1)
          << adapter.name;
    }
  }
}

}  // namespace
}  // namespace tess
