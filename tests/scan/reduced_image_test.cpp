/*
 * Checks the reduced copies made of the page and of a scanned strip: known pixels go into the
 * machine's memory, a copy is made, then the recorded geometry and the copied bytes are read back.
 * A 1 bit is white and a byte's top bit is its leftmost pixel, so expected bytes can be worked out
 * by hand. The copy functions return -1 when they made a copy and 0 when they did nothing. The
 * fixture starts one editor per test, and its helpers all work on that editor.
 */
#include "scan/reduced_image.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scan/scan_fixture.h"

namespace tess {
namespace {

using testing::EditorRun;

class ReducedImageTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(run.start().has_value()) << run.host.console; }
  Editor& ed() { return *run.ed; }
  void pageByte(int row, int byte, uint8_t value) {
    ed().pc.memory().write8(testing::pageByteAddress(ed(), byte * 8, row), value);
  }
  // Looks the image up again on each call, so it follows the geometry of the latest copy; call it
  // only after a copy has been made.
  uint8_t reducedByte(int row, int byte) {
    return ed().pc.memory().read8(reducedImage(ed()).rowAddress(row) + static_cast<uint32_t>(byte));
  }
  // A white page with a few known bytes at its top-left:
  //   row 0: 0000 1111  0011 0011      row 1: 0000 0000
  //   row 2: 1010 1010                 row 3: 0101 0101
  void markTopLeft() {
    pageByte(0, 0, 0x0F);
    pageByte(0, 1, 0x33);
    pageByte(1, 0, 0x00);
    pageByte(2, 0, 0xAA);
    pageByte(3, 0, 0x55);
  }
  EditorRun run;
};

TEST_F(ReducedImageTest, DecimatedCopyKeepsEveryThirdPixelAndRow) {
  markTopLeft();
  ASSERT_EQ(makeDecimatedCopy(ed(), 3, 3, DecimateTarget::reducedImage), -1);
  const ReducedImageGeometry& g = ed().scan.reduced;
  // Pixels 0, 3, ... 1263 of a 1264-pixel row make 422, but the recorded width is 1264 / 3 rounded
  // down. The row size follows the 422: 53 bytes.
  EXPECT_EQ(g.width, 421);
  EXPECT_EQ(g.rowBytes, 53);
  EXPECT_EQ(g.rows, 414);
  EXPECT_EQ(g.rowsPerSegment, 65536 / 53);
  // Row 0 keeps pixels 0, 3, 6, 9, 12, 15, 18, 21: 0 0 1 0 0 1 1 1.
  EXPECT_EQ(reducedByte(0, 0), 0x27);
  // Output row 1 is page row 3: 0 1 0 1 1 1 1 1.
  EXPECT_EQ(reducedByte(1, 0), 0x5F);
  // 422 pixels a row: the 6 of the last byte at its top, zero bits below.
  EXPECT_EQ(reducedByte(0, 52), 0xFC);
}

TEST_F(ReducedImageTest, ThinnedCopyDropsEveryThirdPixelAndRow) {
  markTopLeft();
  // Two rows of every three are kept, so page row 927 = 3 x 309 becomes output row 2 x 309 = 618.
  pageByte(927, 0, 0x00);  // output row 618, the first of the second segment
  ASSERT_EQ(makeThinnedCopy(ed(), 3, 3), -1);
  const ReducedImageGeometry& g = ed().scan.reduced;
  EXPECT_EQ(g.width, 843);
  EXPECT_EQ(g.rowBytes, 106);
  EXPECT_EQ(g.rows, 828);
  // 65536 / 106 is 618.3, so a block takes 618 whole rows, 65508 bytes; its last 28 bytes stay
  // unused because a row is not split between blocks.
  EXPECT_EQ(g.rowsPerSegment, 618);
  EXPECT_EQ(g.segmentBytes, 618 * 106);
  // Row 0 keeps columns 0 1 3 4 6 7 9 10 | 12 13 15 16 18 19 21 22.
  EXPECT_EQ(reducedByte(0, 0), 0x1D);
  EXPECT_EQ(reducedByte(0, 1), 0x3F);
  EXPECT_EQ(reducedByte(1, 0), 0x03);
  // Page row 2 is dropped: output row 2 is page row 3.
  EXPECT_EQ(reducedByte(2, 0), 0x67);
  EXPECT_EQ(reducedByte(0, 105), 0xE0);
  // Read by segment, not through the row address: 0x1000 paragraphs are 64 KB, so row 618 must
  // start exactly there. Six kept columns come from the black byte, then 9 and 10 are white: 0x03.
  EXPECT_EQ(ed().pc.memory().read8(
                pc::Memory::linear(static_cast<uint16_t>(ed().display.work.reducedImage + 0x1000), 0)),
            0x03);
}

struct FactorCase {
  const char* name;
  bool thinned;
  int16_t xFactor, yFactor;
  int16_t result;
  uint16_t width, rowBytes, rows;
  uint8_t lastByte;  // of row 0 on the white page
};
// GoogleTest picks this up to show the case's name in failure messages instead of its raw bytes.
void PrintTo(const FactorCase& c, std::ostream* os) { *os << c.name; }

class ReducedFactorTest : public ReducedImageTest, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(ReducedFactorTest, GeometryAndLastByte) {
  const FactorCase& c = GetParam();
  // Cleared so that the zeros expected for refused factors show that nothing was recorded.
  ed().scan.reduced = {};
  const int16_t result = c.thinned
                             ? makeThinnedCopy(ed(), c.xFactor, c.yFactor)
                             : makeDecimatedCopy(ed(), c.xFactor, c.yFactor, DecimateTarget::reducedImage);
  EXPECT_EQ(result, c.result);
  const ReducedImageGeometry& g = ed().scan.reduced;
  EXPECT_EQ(g.width, c.width);
  EXPECT_EQ(g.rowBytes, c.rowBytes);
  EXPECT_EQ(g.rows, c.rows);
  if (c.rowBytes != 0) {
    EXPECT_EQ(reducedByte(0, c.rowBytes - 1), c.lastByte);
  }
}

// By nine, columns 0 to 1260 give 141 pixels: 17 full bytes and 5 bits, 0xF8. With factors 4 and
// 9, 948 columns need 119 bytes; a block holds 550 such rows, so two blocks end the copy at 1100.
// Eleven both ways is refused, yet 11 across with 2 down is taken.
INSTANTIATE_TEST_SUITE_P(
    Factors, ReducedFactorTest,
    ::testing::Values(FactorCase{"DecimatedOneOneDoesNothing", false, 1, 1, 0, 0, 0, 0, 0},
                      FactorCase{"DecimatedByTwoEndsOnACompleteByte", false, 2, 1, -1, 632, 79, 1242, 0xFF},
                      FactorCase{"DecimatedByNine", false, 9, 9, -1, 140, 18, 138, 0xF8},
                      FactorCase{"ThinnedByTwo", true, 2, 2, -1, 632, 79, 621, 0xFF},
                      FactorCase{"ThinnedByElevenDoesNothing", true, 11, 11, 0, 0, 0, 0, 0},
                      FactorCase{"ThinnedByOneWouldDropEverything", true, 1, 5, 0, 0, 0, 0, 0},
                      FactorCase{"ThinnedElevenAcrossOnly", true, 11, 2, -1, 1150, 144, 621, 0xFC},
                      // 1104 rows of 119 bytes would run 4 rows past the 128 KB.
                      FactorCase{"ThinnedFourNineStopsAtTheBuffersEnd", true, 4, 9, -1, 948, 119, 1100,
                                 0xF0}),
    [](const auto& param) { return std::string(param.param.name); });

// Uses the factors whose full result would overrun two blocks, and marks 16 KB from the start of
// the overview image's segment; one changed byte there fails the test.
TEST_F(ReducedImageTest, ThinnedCopyNeverWritesPastTheReducedImage) {
  const uint32_t above = pc::Memory::linear(ed().display.work.overviewImage, 0);
  ed().pc.memory().fill(above, 0x5A, 0x400 * 16);
  ASSERT_EQ(makeThinnedCopy(ed(), 4, 9), -1);
  for (uint32_t i = 0; i < 0x400 * 16; ++i) ASSERT_EQ(ed().pc.memory().read8(above + i), 0x5A) << i;
}

// A page with shapes that show what the 4 x 5 decimation keeps: a frame, diagonals,
// a disc, and vertical lines whose phase decides whether they survive.
void drawTestPage(Editor& ed) {
  for (int y = 0; y < page::height; ++y)
    for (int x = 0; x < page::width; ++x) {
      const bool frame = x < 8 || y < 8 || x >= page::width - 8 || y >= page::height - 8;
      const int d1 = x - y, d2 = x + y - page::width;
      const bool diagonal = (d1 >= -6 && d1 <= 6) || (d2 >= -6 && d2 <= 6);
      const int cx = x - 900, cy = y - 300;
      const bool disc = cx * cx + cy * cy < 150 * 150;
      // Every fourth column is sampled: lines at x % 16 == 0 fall on one and survive, lines at x %
      // 16 == 6 fall between two and vanish.
      const bool lines = y > 800 && y < 1100 && x > 100 && x < 500 && (x % 16 == 0 || x % 16 == 6);
      const bool steps = y > 900 && y < 1000 && x > 700 && x < 1200 && ((x / 32 + y / 10) % 2 == 0);
      testing::setPagePixel(ed, x, y, !(frame || diagonal || disc || lines || steps));
    }
}

TEST_F(ReducedImageTest, OverviewOfAKnownPage) {
  drawTestPage(ed());
  ASSERT_EQ(makeDecimatedCopy(ed(), 4, 5, DecimateTarget::overviewImage), -1);
  // Rows 0, 5, ... 1240 make 249: the incomplete group of two rows at the bottom still gives one.
  EXPECT_EQ(ed().scan.overviewRows, 249);
  const BitImage o = overviewImage(ed());
  pc::Frame f;
  f.width = 316;
  f.height = 249;
  f.graphics = true;
  f.pixels.resize(316u * 249u);
  for (int y = 0; y < 249; ++y)
    for (int x = 0; x < 316; ++x) {
      const uint8_t b = ed().pc.memory().read8(o.rowAddress(y) + static_cast<uint32_t>(x / 8));
      f.pixels[static_cast<size_t>(y) * 316 + x] = static_cast<uint8_t>(b >> (7 - x % 8) & 1);
      // Every overview pixel is page pixel (4x, 5y).
      ASSERT_EQ(f.pixels[static_cast<size_t>(y) * 316 + x], testing::pagePixel(ed(), 4 * x, 5 * y))
          << x << "," << y;
    }
  EXPECT_TRUE(testing_support::matchesGolden(f, "overview_page"));
}

struct PreviewCase {
  const char* name;
  uint16_t lines;
  int16_t result;
  uint16_t rows;
};
void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class StripPreviewTest : public ReducedImageTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(StripPreviewTest, FromTheScanBuffer) {
  const PreviewCase& c = GetParam();
  Editor& e = ed();
  // A 1024-pixel strip: pixel (x, y) black when (x / 4 + y / 5) is odd.
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 1024; ++x) {
      const uint32_t at =
          pc::Memory::linear(e.display.work.scanBuffer, 0) + static_cast<uint32_t>(y * 128 + x / 8);
      const uint8_t b = e.pc.memory().read8(at);
      const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
      e.pc.memory().write8(at, static_cast<uint8_t>((x / 4 + y / 5) % 2 ? b & ~bit : b | bit));
    }
  // 128 bytes a line are 1024 pixels. The pattern fills 512 lines in every case, and this count
  // decides how many belong to the strip.
  e.scan.bufferStrip = {128, c.lines};
  e.scan.preview = {};
  EXPECT_EQ(makeStripPreview(e, StripSource::scanBuffer), c.result);
  if (c.result == 0) return;
  EXPECT_EQ(e.scan.preview.width, 256);
  EXPECT_EQ(e.scan.preview.rows, c.rows);
  const BitImage p = stripPreviewImage(e);
  EXPECT_EQ(p.rowBytes, 32);
  for (int y = 0; y < c.rows; ++y)
    for (int x = 0; x < 256; ++x) {
      const int px = e.pc.memory().read8(p.rowAddress(y) + static_cast<uint32_t>(x / 8)) >> (7 - x % 8) & 1;
      // Preview pixel (x, y) is strip pixel (4x, 5y), where x / 4 + y / 5 becomes x + y, so the
      // even sums are white.
      ASSERT_EQ(px, (x + y) % 2 == 0) << x << "," << y;
    }
}

// Ten lines give rows 0 and 5; 512 give 0 to 510 in fives, 103 rows. Nine lines also contain row 5
// but are refused, so the minimum is a rule of its own and does not come from the rounding.
INSTANTIATE_TEST_SUITE_P(Lines, StripPreviewTest,
                         ::testing::Values(PreviewCase{"NineLinesGiveNoPreview", 9, 0, 0},
                                           PreviewCase{"TenLines", 10, -1, 2},
                                           PreviewCase{"AFullSegment", 512, -1, 103}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tess
