/*
 * Checks the arithmetic that turns pixel coordinates into video memory addresses for the four
 * supported adapters. Fixed cases pin pixelAddress at corners and bank changes. The span tests
 * then use pixelAddress as the reference for nextRowOffset, walking down the screen row by row. A
 * geometry must be set successfully before either function is used, so each test asserts that
 * first.
 */
#include "display/geometry.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

// The bit counts from the right of the byte, so the leftmost pixel is bit 7: x = 13 lies in byte 1
// at bit 7 - 5 = 2.
struct PixelCase {
  const char* name;
  uint16_t adapter;
  int16_t x, y;
  uint16_t segment, offset;
  uint8_t bit;
};

class PixelAddressTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelAddressTest, Addresses) {
  const auto& c = GetParam();
  DisplayState d;
  d.adapter = c.adapter;
  ASSERT_TRUE(setScreenGeometry(d.geometry, c.adapter));
  const PixelAddress a = pixelAddress(d, c.x, c.y);
  EXPECT_EQ(a.segment, c.segment);
  EXPECT_EQ(a.offset, c.offset);
  EXPECT_EQ(a.bit, c.bit);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, PixelAddressTest,
    ::testing::Values(PixelCase{"EgaOrigin", adapterEga, 0, 0, 0xA000, 0, 7},
                      PixelCase{"EgaLastPixel", adapterEga, 639, 349, 0xA000, 80 * 349 + 79, 0},
                      PixelCase{"VgaLastPixel", adapterVga, 639, 479, 0xA000, 80 * 479 + 79, 0},
                      PixelCase{"CgaOddRowInSecondBank", adapterCga, 0, 1, 0xB800, 0x2000, 7},
                      PixelCase{"CgaRowTwoBackInFirstBank", adapterCga, 0, 2, 0xB800, 80, 7},
                      PixelCase{"CgaBitWithinByte", adapterCga, 13, 3, 0xB800, 0x2000 + 80 + 1, 2},
                      PixelCase{"HerculesLastUsedPixel", adapterHercules, 719, 346, 0xB000, 0x4000 + 7829, 0},
                      PixelCase{"HerculesFourthBank", adapterHercules, 8, 3, 0xB000, 0x6000 + 1, 7}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ScreenGeometry, RefusesMonochromeAndUnknownCodes) {
  for (uint16_t code : {uint16_t{0}, uint16_t{adapterEgaMono}, uint16_t{adapterVgaMono}, uint16_t{5}}) {
    ScreenGeometry g;
    EXPECT_FALSE(setScreenGeometry(g, code)) << code;
    // A refused code must leave the segment at zero.
    EXPECT_EQ(g.segment, 0);
  }
}

// Stepping from the end of a span to the next row must land where pixelAddress puts
// that row, through every bank change of the interleaved layouts.
struct SpanCase {
  const char* name;
  uint16_t adapter;
  int16_t firstRow, rows;
  uint16_t spanBytes;
};

class SpanStepTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanStepTest, MatchesRowFormula) {
  const auto& c = GetParam();
  DisplayState d;
  d.adapter = c.adapter;
  ASSERT_TRUE(setScreenGeometry(d.geometry, c.adapter));
  // x = 8 starts the span at byte 1 of the row, so an error in handling the left margin would show
  // as well.
  uint16_t offset = pixelAddress(d, 8, c.firstRow).offset;
  for (int16_t y = c.firstRow; y < c.firstRow + c.rows; ++y) {
    ASSERT_EQ(offset, pixelAddress(d, 8, y).offset) << "row " << y;
    // The step starts just past the span, as a drawing loop would leave the offset, and needs
    // spanBytes to get back to the left edge. The value computed after the last row is not
    // checked.
    offset = nextRowOffset(d.geometry, static_cast<uint16_t>(offset + c.spanBytes), c.spanBytes);
  }
}

// The spans fit behind that first byte: 1 + 78 is within CGA's 80 bytes a row, and 1 + 88 within
// Hercules' 90.
INSTANTIATE_TEST_SUITE_P(Adapters, SpanStepTest,
                         ::testing::Values(SpanCase{"Ega", adapterEga, 0, 350, 78},
                                           SpanCase{"Vga", adapterVga, 40, 440, 1},
                                           SpanCase{"CgaWholeScreen", adapterCga, 0, 200, 78},
                                           SpanCase{"HerculesWholeScreen", adapterHercules, 0, 347, 88}),
                         [](const auto& p) { return std::string(p.param.name); });

// Going from an odd row to an even one leaves the bank and moves on a line: 0x2000 + 78 - 0x2000 -
// 78 + 80 = 80.
TEST(SpanStep, CgaOddRowWrapsToEvenBank) {
  ScreenGeometry g;
  ASSERT_TRUE(setScreenGeometry(g, adapterCga));
  // 78 bytes from the start of row 1: the next row starts at offset 80.
  EXPECT_EQ(nextRowOffset(g, 0x2000 + 78, 78), 80);
}

}  // namespace
}  // namespace tess
