/*
 * Prints small known patterns with printDotMatrix and checks the bytes that the recording printer
 * collected. Each test builds its own PrintFixture, writes pixels into page memory, adjusts a
 * PrintJob and prints it; the results are compared as a whole stream or split by graphicsLines
 * into lines with their mode, column count, dot data and closing bytes. A nine-pin column is one
 * byte and a 24-pin column three, with the top row in the highest bit. The later tests cover the
 * real-size densities, where the rows and columns sent differ in number from those on the page.
 */
#include "print/dot_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "print/print_fixture.h"
#include "print/real_size.h"

namespace tess {
namespace {

using testing_print::GraphicsLine;
using testing_print::graphicsLines;
using testing_print::PrintFixture;
using Bytes = std::vector<uint8_t>;

// A line without dots gives data.size(), which no real dot position can equal.
std::size_t firstDot(const GraphicsLine& g) {
  auto it = std::find_if(g.data.begin(), g.data.end(), [](uint8_t b) { return b != 0; });
  return static_cast<std::size_t>(it - g.data.begin());
}
// Counts bytes, not columns, so the two agree only at nine pins, where a column is one byte.
std::size_t dotColumns(const GraphicsLine& g) {
  return static_cast<std::size_t>(std::count_if(g.data.begin(), g.data.end(), [](uint8_t b) { return b != 0; }));
}

TEST(DotMatrix, SmallRectangleStreamIsByteExact) {
  PrintFixture f;
  // Row 0: pixels 4-7 black; row 1: pixels 0-3 black.
  f.machine->memory().write8(f.pixelByte(0, 0), 0xF0);
  f.machine->memory().write8(f.pixelByte(0, 1), 0x0F);
  EXPECT_EQ(printDotMatrix(*f.ed, f.job(0, 0, 8, 2)), -1);
  // A cleared page bit is black while a set printer bit is a dot. Columns 0-3 therefore carry row
  // 1 as 0x40 and columns 4-7 carry row 0 as 0x80. The column count is sent low byte first: 0xE0,
  // 0x01 is 0x01E0, or 480.
  Bytes expected = {0x1B, 0x2A, 0x00, 0xE0, 0x01, 0x40, 0x40, 0x40, 0x40, 0x80, 0x80, 0x80, 0x80};
  // The rectangle supplies 8 of the 480 announced columns; the other 472 must follow as blanks.
  expected.resize(expected.size() + 472, 0);
  expected.insert(expected.end(), {0x0D, 0x1B, 0x41, 0x08, 0x1B, 0x04, 0x0A});
  EXPECT_EQ(f.printer->bytes, expected);
}

struct PlacementCase {
  const char* name;
  int16_t density;
  int16_t alignment;
  std::size_t columns;
  // Blank columns expected before the page's black left edge.
  std::size_t lead;
};

class WholePagePlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(WholePagePlacement, CutsOrPlacesTheLine) {
  const auto& c = GetParam();
  PrintFixture f;
  f.fillBlack(0, 0, 8, 1242);  // the page's left edge
  PrintJob job = f.job(0, 0, 1264, 1242);
  job.density = c.density;
  job.alignment = c.alignment;
  printDotMatrix(*f.ed, job);
  const auto lines = graphicsLines(f.printer->bytes);
  ASSERT_EQ(lines.size(), 156u);  // 1242 rows in bands of 8
  EXPECT_EQ(lines[0].columns, c.columns);
  EXPECT_EQ(lines[0].data.size(), c.columns);
  EXPECT_EQ(firstDot(lines[0]), c.lead);
}

// The page is 1264 pixels wide, so a line of 1920 columns has 656 to spare: right alignment puts
// them all in front, centring half of them, 328, and left alignment none. A line of 480 has
// nothing to spare, so alignRight has no effect there, and a lead of 0 shows that the cut keeps
// the left part of the page.
INSTANTIATE_TEST_SUITE_P(
    NinePins, WholePagePlacement,
    testing::Values(PlacementCase{"SingleDensityCutAt480", 1, alignRight, 480, 0},
                    PlacementCase{"QuadrupleRight", 10, alignRight, 1920, 656},
                    PlacementCase{"QuadrupleCentre", 10, alignCentre, 1920, 328},
                    PlacementCase{"QuadrupleLeft", 10, alignLeft, 1920, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DotMatrix, ThirteenRowsAtNinePinsKeepFivePinsInTheSecondBand) {
  PrintFixture f;
  f.fillBlack(0, 0, 16, 13);
  printDotMatrix(*f.ed, f.job(0, 0, 16, 13));
  const auto lines = graphicsLines(f.printer->bytes);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].data[0], 0xFF);
  // The 5 rows left after a band of 8 take the top pins: 0xF8 is 1111 1000. Column 16 is the first
  // one past the rectangle and stays blank.
  EXPECT_EQ(lines[1].data[0], 0xF8);
  EXPECT_EQ(lines[1].data[15], 0xF8);
  EXPECT_EQ(lines[1].data[16], 0x00);
}

TEST(DotMatrix, ThirtyRowsAtTwentyFourPinsLeaveOnlySlotZeroInTheSecondLine) {
  PrintFixture f;
  f.fillBlack(0, 0, 16, 30);
  PrintJob job = f.job(0, 0, 16, 30);
  job.pins = pins24;
  job.density = 1;
  printDotMatrix(*f.ed, job);
  const auto lines = graphicsLines(f.printer->bytes);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].mode, 32);
  EXPECT_EQ(Bytes(lines[0].data.begin(), lines[0].data.begin() + 3), (Bytes{0xFF, 0xFF, 0xFF}));
  // The 6 rows left after the first 24 fill the top six bits of slot 0. Slots 1 and 2 are still
  // sent, as zeros, because a column keeps its three bytes.
  EXPECT_EQ(Bytes(lines[1].data.begin(), lines[1].data.begin() + 3), (Bytes{0xFC, 0x00, 0x00}));
  EXPECT_EQ(lines[1].after, (Bytes{0x0D, 0x1B, 0x41, 0x08, 0x1B, 0x04, 0x0A}));
}

TEST(DotMatrix, RotatedRectangleTurnsClockwise) {
  PrintFixture f;
  f.fillBlack(0, 0, 1, 1);    // top-left pixel: right end of the first band, top pin
  f.fillBlack(15, 99, 1, 1);  // bottom-right pixel: left end of the second band, bottom pin
  // The turn makes 100 columns by 16 rows, hence two bands. Page pixel (x, y) lands in column 99 -
  // y and row x: (0, 0) goes to column 99, row 0, and (15, 99) to column 0, row 15, which is the
  // lowest pin of the second band.
  PrintJob job = f.job(0, 0, 16, 100);
  job.rotate = 1;
  printDotMatrix(*f.ed, job);
  const auto lines = graphicsLines(f.printer->bytes);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(dotColumns(lines[0]), 1u);
  EXPECT_EQ(lines[0].data[99], 0x80);
  EXPECT_EQ(dotColumns(lines[1]), 1u);
  EXPECT_EQ(lines[1].data[0], 0x01);
}

TEST(DotMatrix, InvertPrintsTheWhitePixels) {
  PrintFixture f;
  f.fillBlack(0, 0, 4, 8);
  PrintJob job = f.job(0, 0, 8, 8);
  job.invert = 1;
  printDotMatrix(*f.ed, job);
  const auto lines = graphicsLines(f.printer->bytes);
  ASSERT_EQ(lines.size(), 1u);
  // Column 8 is the first one outside the rectangle. It must stay 0, since inversion applies to
  // the rectangle and not to the blank filling after it.
  EXPECT_EQ(Bytes(lines[0].data.begin(), lines[0].data.begin() + 9),
            (Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0}));
}

struct PinCase {
  const char* name;
  int16_t pins;
  int16_t density;
  Bytes firstColumn;  // of an all-black band or group
  Bytes after;
};

class PinSelection : public testing::TestWithParam<PinCase> {};

// Kept rows close up from the top pin, so the white row 2 leaves a 0 bit whose place shows how
// many rows before it were kept. Rows 0, 2, 3, 4, 6, 7 give 1, 0, 1, 1, 1, 1, which is 0xBC. Where
// row 2 itself is dropped no gap appears, as in 0xF8 and 0xE0.
TEST_P(PinSelection, KeepsTheRowsOfTheDensity) {
  const auto& c = GetParam();
  PrintFixture f;
  f.fillBlack(0, 0, 8, 24);
  f.fillBlack(0, 1, 8, 1);
  // Row 2 white, so that the kept rows show which pins they land on.
  for (int x = 0; x < 8; ++x) f.machine->memory().write8(f.pixelByte(x, 2), 0xFF);
  PrintJob job = f.job(0, 0, 8, 24);
  job.pins = c.pins;
  job.density = c.density;
  printDotMatrix(*f.ed, job);
  const auto lines = graphicsLines(f.printer->bytes);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Bytes(lines[0].data.begin(), lines[0].data.begin() + static_cast<long>(c.firstColumn.size())),
            c.firstColumn);
  EXPECT_EQ(lines[0].after, c.after);
}

// At nine pins the amount after 0x41 equals the rows kept from the band of 8: 8, 6, 5 or 3. At 24
// pins it is a third of them: 24 rows give 8 and 12 give 4.
INSTANTIATE_TEST_SUITE_P(
    Densities, PinSelection,
    testing::Values(PinCase{"NineFull", pins9, 4, {0xDF}, {0x0D, 0x1B, 0x41, 8, 0x1B, 0x04, 0x0A}},
                    // rows 0, 2, 3, 4, 6, 7 with row 2 blank
                    PinCase{"NineDouble", pins9, 6, {0xBC}, {0x0D, 0x1B, 0x41, 6, 0x1B, 0x04, 0x0A}},
                    PinCase{"NineDoubleII", pins9, 7, {0xBC}, {0x0D, 0x1B, 0x41, 6, 0x1B, 0x04, 0x0A}},
                    PinCase{"NineDoubleIII", pins9, 8, {0xF8}, {0x0D, 0x1B, 0x41, 5, 0x1B, 0x04, 0x0A}},
                    PinCase{"NineQuadruple", pins9, 10, {0xE0}, {0x0D, 0x1B, 0x41, 3, 0x1B, 0x04, 0x0A}},
                    PinCase{"TwentyFourTriple", pins24, 5, {0xDF, 0xFF, 0xFF},
                            {0x0D, 0x1B, 0x41, 8, 0x1B, 0x04, 0x0A}},
                    // bits 7, 5, 3, 1 of each slot: rows 0, 2, 4, 6 | 8, 10, ... | 16, 18, ...
                    PinCase{"TwentyFourHexa", pins24, 8, {0xBF, 0xF0, 0x00},
                            {0x0D, 0x1B, 0x41, 4, 0x1B, 0x04, 0x0A}}),
    [](const auto& p) { return std::string(p.param.name); });

// Real size.

struct AcrossCase {
  const char* name;
  int16_t pins;
  int16_t density;
  int width;
  std::size_t kept;
};

class RealSizeAcross : public testing::TestWithParam<AcrossCase> {};

TEST_P(RealSizeAcross, DropsColumnsByThePattern) {
  const auto& c = GetParam();
  PrintFixture f;
  f.fillBlack(0, 0, c.width, 24);
  PrintJob job = f.job(0, 0, c.width, 24);
  job.pins = c.pins;
  job.density = c.density;
  printDotMatrix(*f.ed, job);
  const auto lines = graphicsLines(f.printer->bytes);
  ASSERT_FALSE(lines.empty());
  // All 24 rows are black, so the first byte of a kept column is nonzero and the blank filling is
  // not counted. Stepping by `per` looks at each column once.
  std::size_t per = c.pins == pins24 ? 3 : 1, kept = 0;
  for (std::size_t x = 0; x < lines[0].columns; ++x)
    kept += lines[0].data[x * per] != 0 ? 1 : 0;
  EXPECT_EQ(kept, c.kept);
}

// 36 of 40 columns is nine in ten, 24 of 40 three in five, and 800 of 1000 four in five.
INSTANTIATE_TEST_SUITE_P(Densities, RealSizeAcross,
                         testing::Values(AcrossCase{"Nine100Dpi", pins9, 5, 40, 36},
                                         AcrossCase{"Nine200Dpi", pins9, 9, 40, 24},
                                         AcrossCase{"Nine300Dpi", pins9, 11, 1000, 800},
                                         AcrossCase{"TwentyFour100Dpi", pins24, 3, 40, 36},
                                         AcrossCase{"TwentyFour200Dpi", pins24, 6, 40, 36},
                                         AcrossCase{"TwentyFour300Dpi", pins24, 7, 40, 24}),
                         [](const auto& p) { return std::string(p.param.name); });

struct DownCase {
  const char* name;
  int16_t pins;
  int16_t density;
  int rows;
  uint8_t spacingCommand;
  int advance;  // sum of the spacing amounts
};

class RealSizeDown : public testing::TestWithParam<DownCase> {};

TEST_P(RealSizeDown, AdvancesThePaperByTheRowsKept) {
  const auto& c = GetParam();
  PrintFixture f;
  PrintJob job = f.job(0, 0, 8, c.rows);
  job.pins = c.pins;
  job.density = c.density;
  printDotMatrix(*f.ed, job);
  int advance = 0;
  for (const auto& g : graphicsLines(f.printer->bytes)) {
    // The closing bytes are ESC, command, amount, ESC, 0x04, LF. The indexes 1 and 2 below rely on
    // this; a leading CR would shift both by one.
    ASSERT_EQ(g.after.size(), 6u);  // no CR before the spacing
    EXPECT_EQ(g.after[1], c.spacingCommand);
    advance += g.after[2];
  }
  EXPECT_EQ(advance, c.advance);
}

// 'A' feeds in 1/72 inch on nine pins and '3' in 1/180 inch on 24 pins, so each sum is the true
// height: 200 rows at 100 DPI are 2 inches, or 144/72, and 120 rows at 300 DPI are 0.4 inch, or
// 72/180.
INSTANTIATE_TEST_SUITE_P(OneCycle, RealSizeDown,
                         testing::Values(DownCase{"Nine100Dpi", pins9, 5, 200, 'A', 144},
                                         DownCase{"Nine200Dpi", pins9, 9, 200, 'A', 72},
                                         DownCase{"Nine300Dpi", pins9, 11, 200, 'A', 48},
                                         DownCase{"TwentyFour100Dpi", pins24, 3, 120, '3', 216},
                                         DownCase{"TwentyFour200Dpi", pins24, 6, 120, '3', 108},
                                         DownCase{"TwentyFour300Dpi", pins24, 7, 120, '3', 72}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RealSize, TwentyFourPin100DpiPrintsEachGroupAsTwoLines) {
  PrintFixture f;
  f.fillBlack(0, 0, 8, 120);
  PrintJob job = f.job(0, 0, 8, 120);
  job.pins = pins24;
  job.density = 3;
  printDotMatrix(*f.ed, job);
  const auto lines = graphicsLines(f.printer->bytes);
  ASSERT_EQ(lines.size(), 10u);
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    EXPECT_EQ(lines[i].after[2], 24);
    // The 120 rows advance 216 units in all. Five first lines take 5 * 24 = 120, and the remaining
    // 96 is split as four feeds of 19 and one of 20.
    EXPECT_TRUE(lines[i + 1].after[2] == 19 || lines[i + 1].after[2] == 20) << i;
    // All rows black: the first line has 24 pins, the second its remainder from the top.
    EXPECT_EQ(Bytes(lines[i].data.begin(), lines[i].data.begin() + 3), (Bytes{0xFF, 0xFF, 0xFF}));
    // The feed equals the rows in the second line. Slot 2 starts at row 16, so 20 rows leave four
    // bits there, 0xF0, and 19 leave three, 0xE0.
    const int rest = lines[i + 1].after[2];
    EXPECT_EQ(lines[i + 1].data[2], rest == 20 ? 0xF0 : 0xE0);
  }
}

TEST(RealSize, TwentyFourPin300DpiFirstGroupKeepsFifteenRows) {
  PrintFixture f;
  PrintJob job = f.job(0, 0, 8, 24);
  job.pins = pins24;
  job.density = 7;
  printDotMatrix(*f.ed, job);
  const auto lines = graphicsLines(f.printer->bytes);
  ASSERT_EQ(lines.size(), 1u);
  // 24 rows at 300 DPI come to 14.4 units of 1/180 inch, so groups cannot all be equal; the first
  // one gets 15.
  EXPECT_EQ(lines[0].after, (Bytes{0x1B, '3', 15, 0x1B, 0x04, 0x0A}));
}

// At this density 40 rows come to 14.4 units of 1/72 inch, so the job does not end on a whole
// step. Any pattern position left over from the first run would show up as different bytes in the
// second.
TEST(RealSize, EveryJobStartsItsPatternAfresh) {
  PrintFixture f;
  f.fillBlack(0, 0, 64, 40);
  PrintJob job = f.job(0, 0, 64, 40);
  job.density = 9;
  printDotMatrix(*f.ed, job);
  const Bytes first = f.printer->bytes;
  f.printer->bytes.clear();
  printDotMatrix(*f.ed, job);
  EXPECT_EQ(f.printer->bytes, first);
}

}  // namespace
}  // namespace tess
