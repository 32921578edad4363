/*
 * Prints known patterns with printLaserJet and checks the recorded raster stream. One test
 * compares all the bytes; most others pass them to rasterRows, which separates the sequences
 * before each row from the row's data. Together they cover the byte counts and leading zeros that
 * alignment produces, enlargement at size 4, rotation, inversion and repeated jobs. The recorder
 * keeps adding to its bytes, so tests that print twice clear it in between.
 */
#include "print/laserjet.h"

#include <gtest/gtest.h>

#include <string>

#include "print/print_fixture.h"

namespace tess {
namespace {

using testing_print::PrintFixture;
using Bytes = std::vector<uint8_t>;

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The raster rows of a LaserJet stream: what follows each ESC * b ddd W.
struct Row {
  std::string start;  // the three sequences before the data
  Bytes data;
};

// Cuts the stream at each ESC * t and reads up to the next 'W', which ends the row's three
// sequences. A stream without raster rows gives an empty vector.
std::vector<Row> rasterRows(const Bytes& s) {
  std::vector<Row> rows;
  const std::string all(s.begin(), s.end());
  std::size_t at = 0;
  while ((at = all.find("\x1B*t", at)) != std::string::npos) {
    const std::size_t w = all.find('W', at);
    Row r;
    r.start = all.substr(at, w + 1 - at);
    // The count is read as exactly three digits in front of the 'W', so it has to be zero-padded,
    // as in 001.
    const int count = std::stoi(all.substr(w - 3, 3));
    r.data.assign(s.begin() + static_cast<long>(w + 1), s.begin() + static_cast<long>(w + 1 + count));
    rows.push_back(r);
    // Continue after the data, because raster bytes could themselves look like the start of a
    // sequence.
    at = w + 1 + static_cast<std::size_t>(count);
  }
  return rows;
}

TEST(LaserJet, SmallRectangleStreamIsByteExact) {
  PrintFixture f;
  f.machine->memory().write8(f.pixelByte(0, 0), 0xF0);
  f.machine->memory().write8(f.pixelByte(0, 1), 0x0F);
  PrintJob job = f.job(0, 0, 8, 2);
  EXPECT_EQ(printLaserJet(*f.ed, job), -1);
  // The literal is split because E is a hex digit and would otherwise become part of the \x
  // escape.
  Bytes expected = text("\x1B" "E");
  // The page bytes 0xF0 and 0x0F arrive complemented: black is 0 on the page and 1 in the raster.
  for (uint8_t b : {0x0F, 0xF0}) {
    const Bytes row = text("\x1B*t075R\x1B*r0A\x1B*b001W");
    expected.insert(expected.end(), row.begin(), row.end());
    expected.push_back(b);
  }
  const Bytes end = text("\x1B*rB\x1B" "E");
  expected.insert(expected.end(), end.begin(), end.end());
  EXPECT_EQ(f.printer->bytes, expected);
}

struct PlaceCase {
  const char* name;
  int16_t size;
  int widthPixels;
  int16_t alignment;
  const char* start;
  std::size_t zeros;
};

class LaserPlacement : public testing::TestWithParam<PlaceCase> {};

TEST_P(LaserPlacement, CountsAndLeadingZeros) {
  const auto& c = GetParam();
  PrintFixture f;
  // With black from the first pixel on, every leading zero byte in the row comes from alignment.
  f.fillBlack(0, 0, c.widthPixels, 4);
  PrintJob job = f.job(0, 0, c.widthPixels, 4);
  job.density = c.size;
  job.alignment = c.alignment;
  printLaserJet(*f.ed, job);
  const auto rows = rasterRows(f.printer->bytes);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].start, c.start);
  std::size_t zeros = 0;
  while (zeros < rows[0].data.size() && rows[0].data[zeros] == 0) ++zeros;
  EXPECT_EQ(zeros, c.zeros);
}

// 1264 pixels are 158 bytes. Of 300 bytes at size 5, 142 are spare: all go in front for right, 71
// for centre, and nothing is sent after the data, so the centred count is 71 + 158 = 229. Size 4
// enlarges 400 pixels to 600, or 75 bytes, and half of the spare 225 rounds down to 112. At size 1
// the row is too wide to shift and goes out whole.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LaserPlacement,
    testing::Values(PlaceCase{"Size5Left", 5, 1264, alignLeft, "\x1B*t300R\x1B*r0A\x1B*b158W", 0},
                    PlaceCase{"Size5Right", 5, 1264, alignRight, "\x1B*t300R\x1B*r0A\x1B*b300W", 142},
                    PlaceCase{"Size5Centre", 5, 1264, alignCentre, "\x1B*t300R\x1B*r0A\x1B*b229W", 71},
                    PlaceCase{"Size1TooWide", 1, 1264, alignRight, "\x1B*t075R\x1B*r0A\x1B*b158W", 0},
                    PlaceCase{"Size4Centre", 4, 400, alignCentre, "\x1B*t300R\x1B*r0A\x1B*b187W", 112},
                    PlaceCase{"Size2Right", 2, 80, alignRight, "\x1B*t100R\x1B*r0A\x1B*b100W", 90},
                    PlaceCase{"Size3Centre", 3, 80, alignCentre, "\x1B*t150R\x1B*r0A\x1B*b080W", 70}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LaserJet, WholePageSendsEveryRow) {
  PrintFixture f;
  PrintJob job = f.job(0, 0, 1264, 1242);
  job.density = 5;
  printLaserJet(*f.ed, job);
  const auto rows = rasterRows(f.printer->bytes);
  EXPECT_EQ(rows.size(), 1242u);
  // 2 bytes of ESC E open the job. Each row has 7 + 5 + 7 = 19 bytes of sequences and 158 of data,
  // blank or not, and 6 bytes close the job.
  EXPECT_EQ(f.printer->bytes.size(), 2 + 1242 * (19 + 158) + 6u);
}

TEST(LaserJet, Size4EnlargesAcrossAndRepeatsEverySecondRow) {
  PrintFixture f;
  f.machine->memory().write8(f.pixelByte(0, 0), 0x3F);  // pixels 0 and 1 black
  f.machine->memory().write8(f.pixelByte(0, 1), 0xFE);  // pixel 7 black
  f.machine->memory().write8(f.pixelByte(0, 2), 0x7F);  // pixel 0 black
  PrintJob job = f.job(0, 0, 8, 4);
  job.density = 4;
  printLaserJet(*f.ed, job);
  const auto rows = rasterRows(f.printer->bytes);
  ASSERT_EQ(rows.size(), 6u);  // rows 2 and 4 twice
  // 8 bits become 12: once, twice, once, twice...
  EXPECT_EQ(rows[0].data, (Bytes{0xE0, 0x00}));
  // Pixel 7 is a doubled one and fills bits 10 and 11 of the 12, which is 0x30 in the second byte.
  EXPECT_EQ(rows[1].data, (Bytes{0x00, 0x30}));
  EXPECT_EQ(rows[2].data, rows[1].data);
  EXPECT_EQ(rows[3].data, (Bytes{0x80, 0x00}));
  EXPECT_EQ(rows[5].data, rows[4].data);
}

TEST(LaserJet, RotatedRowsAreColumnsFromTheBottomUp) {
  PrintFixture f;
  f.setBlack(0, 99);  // bottom-left: first raster row, first bit
  f.setBlack(9, 0);   // top, pixel column 9: raster row 9, last bit of the 100
  // Page pixel (x, y) becomes bit 99 - y of raster row x. The 100 bits need 13 bytes, which leaves
  // the low four bits of byte 12 unused. Pixel (9, 0) is bit 99, or 0x10 in that byte.
  PrintJob job = f.job(0, 0, 16, 100);
  job.rotate = 1;
  job.density = 5;
  printLaserJet(*f.ed, job);
  const auto rows = rasterRows(f.printer->bytes);
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[0].start, "\x1B*t300R\x1B*r0A\x1B*b013W");
  EXPECT_EQ(rows[0].data[0], 0x80);
  EXPECT_EQ(rows[9].data[12], 0x10);
  for (const auto& r : rows) EXPECT_EQ(r.data[12] & 0x0F, 0);  // beyond the 100 rows
  // Inverted, the white rows print, but never the bits past the rectangle.
  f.printer->bytes.clear();
  job.invert = 1;
  printLaserJet(*f.ed, job);
  for (const auto& r : rasterRows(f.printer->bytes)) EXPECT_EQ(r.data[12] & 0x0F, 0);
}

TEST(LaserJet, CountDigitsAreSetAfreshEveryJob) {
  PrintFixture f;
  PrintJob wide = f.job(0, 0, 1264, 1);
  wide.density = 5;
  printLaserJet(*f.ed, wide);
  f.printer->bytes.clear();
  PrintJob narrow = f.job(0, 0, 600, 1);
  narrow.density = 1;
  printLaserJet(*f.ed, narrow);
  // 600 pixels are 75 bytes, so the hundreds digit must return to 0 after the 158 of the wide job,
  // and the resolution from 300 to 075.
  EXPECT_EQ(rasterRows(f.printer->bytes)[0].start, "\x1B*t075R\x1B*r0A\x1B*b075W");
}

}  // namespace
}  // namespace tess
