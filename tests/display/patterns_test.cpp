#include "display/patterns.h"

#include <gtest/gtest.h>

#include "display/raster.h"
#include "display/raster_fixture.h"
#include "support/test_support.h"

namespace tess {
namespace {

using testing_support::AdapterCase;
using testing_support::kAdapters;
using testing_support::matchesGolden;
using testing_support::Screen;

// The twenty patterns as boxes of style 2: in black on white, then in white on black.
class PatternSheetTest : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(PatternSheetTest, MatchesGolden) {
  Screen s(GetParam());
  Editor& ed = s.ed();
  ed.tools.drawColour = 0;
  drawBox(ed, boxBlack, 0, 96, 639, 199, 0);
  for (int16_t colour : {1, 0}) {
    ed.tools.drawColour = static_cast<uint8_t>(colour);
    const int16_t top = colour == 1 ? 10 : 110;
    for (int16_t p = 0; p < fillPatternCount; ++p) {
      const auto x = static_cast<int16_t>(5 + 31 * p);
      drawBox(ed, boxPattern, x, top, static_cast<int16_t>(x + 26), static_cast<int16_t>(top + 35), p);
      // A span of three pixels inside one screen byte, below each box.
      fillPatternSpan(ed, p, static_cast<int16_t>(x + 2), static_cast<int16_t>(x),
                      static_cast<int16_t>(top + 40));
    }
  }
  EXPECT_TRUE(matchesGolden(s.frame(0, 0, 640, 200), "fill_patterns"));
}

INSTANTIATE_TEST_SUITE_P(Adapters, PatternSheetTest, ::testing::ValuesIn(kAdapters),
                         testing_support::adapterName);

struct SpanCase {
  const char* name;
  uint8_t drawColour;
  int16_t pattern, x1, x2, y;
  const char* pixels;  // pixels 8 to 31 of row y on a white screen
};

class SpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanTest, PaintsAnchoredToTheScreen) {
  const SpanCase& c = GetParam();
  for (const AdapterCase& adapter : kAdapters) {
    Screen s(adapter);
    s.ed().tools.drawColour = c.drawColour;
    fillPatternSpan(s.ed(), c.pattern, c.x1, c.x2, c.y);
    EXPECT_EQ(s.row(8, c.y, 24), c.pixels) << adapter.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Spans, SpanTest,
    ::testing::Values(SpanCase{"SolidBlack", 1, 19, 10, 29, 4, "..####################.."},
                      SpanCase{"SolidInWhiteIsWhite", 0, 19, 10, 29, 4, "........................"},
                      // Row 4 of pattern 16 is 55h: in white ink the set bits are white.
                      SpanCase{"CheckerInWhite", 0, 16, 10, 29, 4, "..#.#.#.#.#.#.#.#.#.#..."},
                      SpanCase{"CheckerInBlack", 1, 16, 10, 29, 4, "...#.#.#.#.#.#.#.#.#.#.."},
                      SpanCase{"EndsInEitherOrder", 1, 19, 29, 10, 4, "..####################.."},
                      SpanCase{"ThreePixelsInOneByte", 1, 19, 17, 19, 4, ".........###............"},
                      SpanCase{"RowOfThePatternIsYMod8", 1, 5, 10, 29, 9, "........................"},
                      SpanCase{"OutOfRangePatternPaintsNothing", 1, 20, 10, 29, 4,
                               "........................"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FillPatternSpan, OverlappingSpansAgree) {
  Screen a(kAdapters[0]), b(kAdapters[0]);
  a.ed().tools.drawColour = b.ed().tools.drawColour = 1;
  for (int16_t y = 0; y < 8; ++y) {
    fillPatternSpan(a.ed(), 8, 3, 40, y);
    fillPatternSpan(b.ed(), 8, 17, 60, y);
  }
  for (int y = 0; y < 8; ++y) EXPECT_EQ(a.row(17, y, 24), b.row(17, y, 24)) << y;
}

// While a region fill runs, painted pixels are marked in the snapshot (the saveRect
// layout of the drawing area) with the opposite of the seed value.
TEST(FillPatternSpan, MarksTheFillSnapshot) {
  Screen s(kAdapters[0]);
  Editor& ed = s.ed();
  auto& mem = s.machine().memory();
  const uint16_t seg = ed.display.work.undoBuffer;
  const int16_t left = ed.display.layout.drawLeft, top = ed.display.layout.drawTop;
  for (uint8_t seed : {1, 0}) {
    mem.fill(pc::Memory::linear(seg, 0), seed ? 0xFF : 0x00, 0x10000);
    ed.tools.fillMarking = 1;
    ed.tools.fillSeedValue = seed;
    fillPatternSpan(ed, 3, static_cast<int16_t>(left + 5), static_cast<int16_t>(left + 17),
                    static_cast<int16_t>(top + 2));
    const uint32_t row = pc::Memory::linear(seg, 2 * 128);
    const uint8_t marked = seed ? 0x00 : 0xFF, kept = seed ? 0xFF : 0x00;
    EXPECT_EQ(mem.read8(row), static_cast<uint8_t>(seed ? 0xF8 : 0x07));
    EXPECT_EQ(mem.read8(row + 1), marked);
    EXPECT_EQ(mem.read8(row + 2), static_cast<uint8_t>(seed ? 0x3F : 0xC0));
    EXPECT_EQ(mem.read8(row + 3), kept);
    EXPECT_EQ(mem.read8(row - 128), kept);
  }
  ed.tools.fillMarking = 0;
  mem.fill(pc::Memory::linear(seg, 0), 0xFF, 0x10000);
  fillPatternSpan(ed, 3, left, static_cast<int16_t>(left + 100), top);
  EXPECT_EQ(mem.read8(pc::Memory::linear(seg, 0)), 0xFF);
}

}  // namespace
}  // namespace tess
