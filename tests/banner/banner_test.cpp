/*
 * Checks the banner from its data up to the whole program: the logo table, the fly-in and glyph
 * drawing on chosen bytes, and a full run that ends with a ProgramExit. The logo table is a chain
 * of records, one per screen row from row 1, each a count byte followed by that many bytes. The
 * drawing tests write known bytes into the emulated video memory, call one routine and read the
 * memory back at addresses that rowAddress gives for the variant. Whole screens are compared with
 * stored pictures.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "banner/banner.h"
#include "banner/logo_table.h"
#include "pc/frame.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "support/test_support.h"

namespace {

using banner::BannerVariant;

pc::MachineConfig configFor(pc::AdapterKind adapter) {
  pc::MachineConfig c;
  c.adapter = adapter;
  return c;
}

// Byte j of screen row y in the variant's frame buffer.
uint8_t screenByte(pc::Machine& m, const BannerVariant& v, int y, int j) {
  return m.memory().read8(v.segment, static_cast<uint16_t>(banner::rowAddress(v, y) + j));
}

// One logo row as unpacked from the table; the row number starts at 1, so row n is element n - 1
// of the list.
struct Record {
  int row;
  std::vector<uint8_t> bytes;
};

// Unpacks the table independently of the drawing code. A zero count gives an empty record but
// still uses up a row number: {0, 2, 0xF0, 0x0F} yields an empty row 1 and a row 2 of two bytes.
// The counts must fit the table, as they are not checked against its end here.
std::vector<Record> records(std::span<const uint8_t> table) {
  std::vector<Record> out;
  std::size_t p = 0;
  for (int row = 1; p < table.size(); ++row) {
    const int count = table[p++];
    out.push_back({row, std::vector<uint8_t>(table.begin() + static_cast<std::ptrdiff_t>(p),
                                             table.begin() + static_cast<std::ptrdiff_t>(p + count))});
    p += static_cast<std::size_t>(count);
  }
  return out;
}

// The 143 count bytes leave 3549 bytes of picture. Trailing zeros are not stored, which works
// because the drawing pads a short record with zeros.
TEST(LogoTable, HasTheShippedShape) {
  const std::span<const uint8_t> table(banner::logoTable, banner::logoTableSize);
  EXPECT_EQ(table.size(), 3692u);
  const auto recs = records(table);
  ASSERT_EQ(recs.size(), 143u);
  int first = 0, last = 0;
  std::size_t widest = 0;
  for (const auto& r : recs) {
    widest = std::max(widest, r.bytes.size());
    if (!r.bytes.empty()) {
      // Zero can mean "none yet" because rows are numbered from 1.
      if (!first) first = r.row;
      last = r.row;
      EXPECT_NE(r.bytes.back(), 0) << "row " << r.row << " keeps a trailing zero byte";
    }
  }
  EXPECT_EQ(first, 39);
  EXPECT_EQ(last, 121);
  EXPECT_EQ(widest, 60u);
}

struct VariantCase {
  const char* name;
  const BannerVariant* variant;
};

class FlyIn : public ::testing::TestWithParam<VariantCase> {};

// After the fly-in every logo row holds its own record padded with zeros to W bytes,
// every other row of the logo columns is zero, and rows below the start row are
// never written.
TEST_P(FlyIn, LeavesExactlyTheLogo) {
  const BannerVariant& v = *GetParam().variant;
  pc::Machine m(configFor(pc::AdapterKind::vga));
  // The fill 0x5A is neither zero nor a byte of the table below, so a place that was never written
  // can be told from one that was cleared or drawn.
  for (int y = 0; y < v.screenRows; ++y)
    for (int j = 0; j < v.bytesPerRow; ++j)
      m.memory().write8(v.segment, static_cast<uint16_t>(banner::rowAddress(v, y) + j), 0x5A);
  // Rows 1-3 are blank, row 4 is full width, row 5 a blank inside the logo.
  std::vector<uint8_t> table = {0, 0, 0, 60};
  // Sixty different nonzero bytes, so that a row drawn one column off or cut short does not match.
  for (int i = 0; i < 60; ++i) table.push_back(static_cast<uint8_t>(i + 1));
  // Row 5 has count 0, row 6 two bytes and row 7 one byte, both shorter than the logo's width to
  // exercise the padding.
  table.insert(table.end(), {0, 2, 0xF0, 0x0F, 1, 0x81});
  banner::flyInLogo(m, v, table);

  std::vector<std::vector<uint8_t>> expected(v.screenRows);
  // The first four bytes are the counts of rows 1 to 4, so row 4's own bytes are elements 4 to 63.
  expected[4].assign(table.begin() + 4, table.begin() + 64);
  expected[6] = {0xF0, 0x0F};
  expected[7] = {0x81};
  for (int y = 0; y < v.screenRows; ++y) {
    for (int j = 0; j < v.bytesPerRow; ++j) {
      const int col = j - v.logoLeftByte;
      uint8_t want = 0x5A;
      const bool logoColumn = col >= 0 && col < v.logoBytesPerRow;
      // A blank record draws nothing, not even zeros, so rows 1 to 3 and row 5 keep the fill.
      const bool written = y != 5 && y > 3 && y <= v.flyInStartRow;
      if (logoColumn && written) want = col < static_cast<int>(expected[y].size()) ? expected[y][col] : 0;
      // Rows the fly-in passes but that are not step rows keep what was there.
      if (logoColumn && written && y > 7 && (v.flyInStartRow - y) % v.flyInStep != 0) want = 0x5A;
      ASSERT_EQ(screenByte(m, v, y, j), want) << "row " << y << " byte " << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, FlyIn,
                         ::testing::Values(VariantCase{"colour", &banner::colourVariant},
                                           VariantCase{"monochrome", &banner::monochromeVariant}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The table is read only within its bytes: a record whose count runs past the end is
// not drawn, and the loop never reads beyond the last byte (the vector's exact size
// lets the address sanitizer see any such read).
TEST(FlyInTable, TruncatedRecordIsNotFollowed) {
  const BannerVariant& v = banner::colourVariant;
  pc::Machine m(configFor(pc::AdapterKind::vga));
  m.memory().fill(pc::Memory::linear(0xB800, 0), 0, 0x4000);
  // Row 1 is a whole record of one byte. Row 2 claims five bytes but only two follow, so not even
  // those two may appear on the screen.
  const std::vector<uint8_t> table = {1, 0xFF, 5, 0xAA, 0xAA};
  banner::flyInLogo(m, v, table);
  EXPECT_EQ(screenByte(m, v, 1, v.logoLeftByte), 0xFF);
  for (int j = 0; j < v.bytesPerRow; ++j) EXPECT_EQ(screenByte(m, v, 2, j), 0) << j;
  // The trail below the last drawn row is gone.
  EXPECT_EQ(screenByte(m, v, v.flyInStartRow, v.logoLeftByte), 0);
}

// Two ways to have no logo: a table of no bytes at all, and one with nothing but zero counts. Both
// must leave the zeroed memory as it was.
TEST(FlyInTable, EmptyTableDrawsNothing) {
  pc::Machine m(configFor(pc::AdapterKind::vga));
  m.memory().fill(pc::Memory::linear(0xB800, 0), 0, 0x4000);
  banner::flyInLogo(m, banner::colourVariant, std::span<const uint8_t>());
  const std::vector<uint8_t> blanks = {0, 0, 0};
  banner::flyInLogo(m, banner::colourVariant, blanks);
  for (int y = 0; y < 200; ++y)
    for (int j = 0; j < 80; ++j) ASSERT_EQ(screenByte(m, banner::colourVariant, y, j), 0);
}

// Part-way through the fly-in: the first logo row has left a copy at every step row
// on its way up, and a later row has overwritten the copies the earlier rows left.
TEST_P(FlyIn, FramesOfTheShippedLogo) {
  const BannerVariant& v = *GetParam().variant;
  // Unlike the test above, this one renders the screen, so the adapter must fit the variant and be
  // switched to graphics first.
  pc::Machine m(configFor(GetParam().variant == &banner::monochromeVariant ? pc::AdapterKind::hercules
                                                                            : pc::AdapterKind::cga));
  if (&v == &banner::monochromeVariant) banner::setHerculesGraphics(m);
  else {
    pc::Registers r;
    // AH 0 asks the video BIOS to set a mode and AL 6 names 640 x 200 graphics.
    r.ax = 6;
    m.interrupt(0x10, r);
  }
  const std::span<const uint8_t> table(banner::logoTable, banner::logoTableSize);
  const auto recs = records(table);
  banner::flyInLogo(m, v, table, [&](int row) {
    // Row 39 is the first with ink, so no later row has overwritten its trail yet. Its record is
    // recs[38], and a copy is expected at the start row and at each step above it, down to but not
    // including row 39 itself.
    if (row == 39) {
      for (int y = v.flyInStartRow; y > 39; y -= v.flyInStep)
        for (int j = 0; j < static_cast<int>(recs[38].bytes.size()); ++j)
          ASSERT_EQ(screenByte(m, v, y, v.logoLeftByte + j), recs[38].bytes[j]) << "row " << y;
    }
    if (row == 80) {
      pc::Frame frame;
      m.video().render(frame);
      EXPECT_TRUE(testing_support::matchesGolden(frame, std::string("banner-flyin-80-") + GetParam().name));
    }
  });
}

struct GlyphCase {
  const char* name;
  int x;
  uint8_t before0, before1;
  uint8_t after0, after1;
};

class GlyphRow : public ::testing::TestWithParam<GlyphCase> {};

// One row of eight glyph pixels is put at any x. Pixels left of x in the first byte stay. When x
// is not a multiple of 8 the rest spills into the next byte, whose remaining bits are cleared;
// when it is, the next byte is not touched.
TEST_P(GlyphRow, KeepsLeftPixelsAndClearsTheRest) {
  const auto& c = GetParam();
  const BannerVariant& v = banner::monochromeVariant;
  pc::Machine m(configFor(pc::AdapterKind::hercules));
  const int col = v.textByteBase + c.x / 8;
  const uint16_t at = static_cast<uint16_t>(banner::rowAddress(v, 3) + col);
  m.memory().write8(v.segment, at, c.before0);
  m.memory().write8(v.segment, static_cast<uint16_t>(at + 1), c.before1);
  banner::putGlyphRow(m, v, c.x, 3, 0xB7);
  EXPECT_EQ(m.memory().read8(v.segment, at), c.after0);
  EXPECT_EQ(m.memory().read8(v.segment, static_cast<uint16_t>(at + 1)), c.after1);
}

// For x = 110 the shift is 110 % 8 = 6. 0xB7 is 10110111: its top two bits, 10, go behind the six
// kept ones and give 0xFE, and the other six, 110111, followed by two cleared bits give 0xDC.
INSTANTIATE_TEST_SUITE_P(Shifts, GlyphRow,
                         ::testing::Values(GlyphCase{"aligned", 16, 0xFF, 0xFF, 0xB7, 0xFF},
                                           GlyphCase{"shift6", 110, 0xFF, 0xFF, 0xFE, 0xDC},
                                           GlyphCase{"shift1", 1, 0x00, 0xFF, 0x5B, 0x80}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The monochrome notice is the colour one with a single character in front, hence 60 against 59.
TEST(BannerTexts, HaveTheirLengths) {
  EXPECT_EQ(banner::titleText.size(), 18u + 22 + 3);
  EXPECT_EQ(banner::versionText.size(), 23u + 12 + 4);
  EXPECT_EQ(banner::colourVariant.notice.size(), 59u);
  EXPECT_EQ(banner::monochromeVariant.notice.size(), 60u);
  EXPECT_EQ(banner::monochromeVariant.notice.substr(1), banner::colourVariant.notice);
}

struct ProgramCase {
  const char* name;
  pc::AdapterKind adapter;
  uint8_t modeAfter;
};

class BannerProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(BannerProgram, EndsWithCodeZeroInGraphicsAndMatchesItsPicture) {
  const auto& c = GetParam();
  pc::Machine m(configFor(c.adapter));
  // No exit sets -1, so a bannerMain that simply returned would fail the test as well.
  int code = -1;
  try {
    banner::bannerMain(m);
  } catch (const pc::ProgramExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 0);
  pc::Frame frame;
  m.video().render(frame);
  EXPECT_TRUE(frame.graphics);
  EXPECT_EQ(m.video().biosMode(), c.modeAfter);
  EXPECT_TRUE(testing_support::matchesGolden(frame, std::string("banner-") + c.name));
}

// Hercules graphics are set up without the BIOS, so its mode number stays 7, the monochrome text
// mode. That is why the test asks the frame itself whether it shows graphics.
INSTANTIATE_TEST_SUITE_P(Adapters, BannerProgram,
                         ::testing::Values(ProgramCase{"cga", pc::AdapterKind::cga, 6},
                                           ProgramCase{"vga", pc::AdapterKind::vga, 6},
                                           ProgramCase{"hercules", pc::AdapterKind::hercules, 7}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
