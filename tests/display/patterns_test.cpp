#include "display/patterns.h"

#include <gtest/gtest.h>

#include "display/raster.h"
#include "support/screen.h"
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
  Display& ed = s.ed();
  drawBox(ed, boxBlack, 0, 96, 639, 199, 0, BoxInk{});
  for (const Ink ink : {Ink::black, Ink::white}) {
    const int16_t top = ink == Ink::black ? 10 : 110;
    for (int16_t p = 0; p < fillPatternCount; ++p) {
      const auto x = static_cast<int16_t>(5 + 31 * p);
      drawBox(ed, boxPattern, x, top, static_cast<int16_t>(x + 26), static_cast<int16_t>(top + 35), p, BoxInk{ink});
      // A span of three pixels inside one screen byte, below each box.
      fillPatternSpan(ed, p, static_cast<int16_t>(x + 2), static_cast<int16_t>(x),
                      static_cast<int16_t>(top + 40), ink);
    }
  }
  EXPECT_TRUE(matchesGolden(s.frame(0, 0, 640, 200), "fill_patterns"));
}

INSTANTIATE_TEST_SUITE_P(Adapters, PatternSheetTest, ::testing::ValuesIn(kAdapters),
                         testing_support::adapterName);

struct SpanCase {
  const char* name;
  Ink ink;
  // Both ends belong to the span and may come in either order: 10 and 29 paint 20 pixels.
  int16_t pattern, x1, x2, y;
  const char* pixels;  // pixels 8 to 31 of row y on a white screen
};

class SpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanTest, PaintsAnchoredToTheScreen) {
  const SpanCase& c = GetParam();
  for (const AdapterCase& adapter : kAdapters) {
    Screen s(adapter);
    fillPatternSpan(s.ed(), c.pattern, c.x1, c.x2, c.y, c.ink);
    EXPECT_EQ(s.row(8, c.y, 24), c.pixels) << adapter.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Spans, SpanTest,
    ::testing::Values(SpanCase{"SolidBlack", Ink::black, 19, 10, 29, 4, "..####################.."},
                      SpanCase{"SolidInWhiteIsWhite", Ink::white, 19, 10, 29, 4, "........................"},
                      // Row 4 of pattern 16 is 55h: in white ink the set bits are white.
                      SpanCase{"CheckerInWhite", Ink::white, 16, 10, 29, 4, "..#.#.#.#.#.#.#.#.#.#..."},
                      SpanCase{"CheckerInBlack", Ink::black, 16, 10, 29, 4, "...#.#.#.#.#.#.#.#.#.#.."},
                      SpanCase{"EndsInEitherOrder", Ink::black, 19, 29, 10, 4, "..####################.."},
                      SpanCase{"ThreePixelsInOneByte", Ink::black, 19, 17, 19, 4, ".........###............"},
                      SpanCase{"RowOfThePatternIsYMod8", Ink::black, 5, 10, 29, 9, "........................"},
                      SpanCase{"OutOfRangePatternPaintsNothing", Ink::black, 20, 10, 29, 4,
                               "........................"}),
    [](const auto& p) { return std::string(p.param.name); });

// The spans share pixels 17 to 40. Were the pattern anchored to the span's start, the two would be
// 14 pixels out of step there.
TEST(FillPatternSpan, OverlappingSpansAgree) {
  Screen a(kAdapters[0]), b(kAdapters[0]);
  for (int16_t y = 0; y < 8; ++y) {
    fillPatternSpan(a.ed(), 8, 3, 40, y, Ink::black);
    fillPatternSpan(b.ed(), 8, 17, 60, y, Ink::black);
  }
  for (int y = 0; y < 8; ++y) EXPECT_EQ(a.row(17, y, 24), b.row(17, y, 24)) << y;
}

// Painting a span leaves the fill snapshot (the start of the UndoBuffer) alone.
TEST(FillPatternSpan, LeavesTheUndoBufferAlone) {
  Screen s(kAdapters[0]);
  Display& ed = s.ed();
  auto& mem = s.machine().memory();
  const uint16_t seg = ed.display.work.undoBuffer;
  const int16_t left = ed.display.layout.drawLeft, top = ed.display.layout.drawTop;
  mem.fill(pc::Memory::linear(seg, 0), 0xFF, 0x10000);
  fillPatternSpan(ed, 3, left, static_cast<int16_t>(left + 100), top, Ink::black);
  EXPECT_EQ(mem.read8(pc::Memory::linear(seg, 0)), 0xFF);
}

}  // namespace
}  // namespace tess
