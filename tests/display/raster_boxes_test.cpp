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

// Linear address 0x30000, apart from the fixture's UndoBuffer at 0x50000 and from video memory at
// 0xA0000 and above.
constexpr FarPointer kBitmap{0x3000, 0};

// Every box style over a checkerboard, at byte-unaligned corners given in either
// order, and the narrow forms that take byte runs instead of spans. The picture is
// the same on every adapter.
void drawBoxSheet(Screen& s) {
  Display& ed = s.ed();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; x += 8) s.machine().memory().write8(s.address(x, y), y % 2 ? 0x55 : 0xAA);
  for (uint16_t i = 0; i < 9 * 49; ++i)
    s.machine().memory().write8(pc::Memory::linear(kBitmap.segment, i), static_cast<uint8_t>(i * 37 + i / 9));
  for (int16_t style = 0; style <= 6; ++style) {
    const auto x1 = static_cast<int16_t>(11 + 88 * style);
    drawBox(ed, style, static_cast<int16_t>(x1 + 70), 60, x1, 12, 4, BoxInk{Ink::black}, kBitmap);
    // Narrow boxes: a width below 8 takes byte runs of x2 - x1 pixels.
    drawBox(ed, style, static_cast<int16_t>(x1 + 3), 70, static_cast<int16_t>(x1 + 8), 80, 19, BoxInk{Ink::black},
            kBitmap);
    drawBox(ed, style, static_cast<int16_t>(x1 + 20), 70, static_cast<int16_t>(x1 + 29), 80, 16,
            BoxInk{Ink::black}, kBitmap);
  }
  // Black frames and white ones, patterns in black and in white.
  drawBox(ed, boxFrameOnly, 20, 100, 200, 180, 0, {Ink::black, Ink::black});
  drawBox(ed, boxPatternFramed, 30, 110, 100, 170, 12, {Ink::black, Ink::white});
  drawBox(ed, boxFrameOnly, 120, 110, 190, 170, 0, {Ink::black, Ink::black});
  drawBox(ed, boxFrameOnly, 220, 100, 400, 180, 0, {Ink::black, Ink::white});
  drawBox(ed, boxPattern, 240, 110, 380, 170, 9, {Ink::white, Ink::white});
}

class BoxSheetTest : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(BoxSheetTest, MatchesGolden) {
  Screen s(GetParam());
  drawBoxSheet(s);
  EXPECT_TRUE(matchesGolden(s.frame(0, 0, 640, 200), "raster_box_styles"));
}

INSTANTIATE_TEST_SUITE_P(Adapters, BoxSheetTest, ::testing::ValuesIn(kAdapters),
                         testing_support::adapterName);

struct InkCase {
  const char* name;
  Ink frameInk;
  int16_t style;
  char frame;  // '#' black, '.' white
};

class BoxInkTest : public ::testing::TestWithParam<InkCase> {};

TEST_P(BoxInkTest, FrameColour) {
  const InkCase& c = GetParam();
  Screen s(kAdapters[0]);
  s.fill(0x55);
  Display& ed = s.ed();
  drawBox(ed, c.style, 20, 30, 60, 50, 0, {Ink::white, c.frameInk});
  const std::string top = s.row(20, 30, 41), bottom = s.row(20, 50, 41);
  EXPECT_EQ(top, std::string(41, c.frame));
  EXPECT_EQ(bottom, std::string(41, c.frame));
  for (int y = 30; y <= 50; ++y) {
    EXPECT_EQ(s.row(20, y, 1)[0], c.frame) << y;
    EXPECT_EQ(s.row(60, y, 1)[0], c.frame) << y;
  }
  EXPECT_EQ(ed.display.lastBoxStyle, c.style);
}

INSTANTIATE_TEST_SUITE_P(Rule, BoxInkTest,
                         ::testing::Values(InkCase{"Style0Black", Ink::black, boxFrameOnly, '#'},
                                           InkCase{"Style0White", Ink::white, boxFrameOnly, '.'},
                                           InkCase{"Style1Black", Ink::black, boxPatternFramed, '#'},
                                           InkCase{"Style6White", Ink::white, boxBlackFramed, '.'}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
