#include <gtest/gtest.h>

#include <tuple>

#include "display/raster.h"
#include "support/screen.h"

namespace tess {
namespace {

using testing_support::AdapterCase;
using testing_support::kAdapters;
using testing_support::Screen;

constexpr FarPointer kBuffer{0x3000, 0x0010};

uint8_t bufferByte(Screen& s, uint32_t i) {
  return s.machine().memory().read8(
      pc::Memory::linear(kBuffer.segment, static_cast<uint16_t>(kBuffer.offset + i)));
}

struct RegionCase {
  const char* name;
  int16_t x, y, w, h;
};

const RegionCase kRegions[] = {
    {"ByteAligned", 16, 40, 63, 9}, {"OddStartAndEnd", 13, 37, 45, 20},   {"OnePixel", 21, 3, 0, 0},
    {"WithinOneByte", 9, 10, 4, 3}, {"EndsOnLastBitOfAByte", 7, 5, 8, 6}, {"WideAcrossBanks", 5, 2, 600, 130},
};

class RegionTest : public ::testing::TestWithParam<std::tuple<AdapterCase, RegionCase>> {};

// Drawing inside the region and restoring gives back every pixel, those left of x
// in the first byte and right of x + w in the last included.
TEST_P(RegionTest, RestoreUndoesDrawingInside) {
  const auto& [adapter, r] = GetParam();
  Screen s(adapter);
  s.scramble();
  const pc::Frame before = s.frame();
  saveRegion(s.ed(), r.x, r.y, r.w, r.h, kBuffer);
  for (int y = r.y; y <= r.y + r.h; ++y)
    for (int x = r.x; x <= r.x + r.w; ++x) s.setPixel(x, y, (x * 7 + y) % 3 == 0);
  restoreRegion(s.ed(), r.x, r.y, r.w, r.h, kBuffer);
  EXPECT_EQ(s.frame().pixels, before.pixels);
}

// The restore writes only the region: what was drawn around it stays.
TEST_P(RegionTest, RestoreLeavesTheSurroundings) {
  const auto& [adapter, r] = GetParam();
  Screen s(adapter);
  s.scramble();
  saveRegion(s.ed(), r.x, r.y, r.w, r.h, kBuffer);
  const pc::Frame saved = s.frame();
  s.fill(0x00);
  restoreRegion(s.ed(), r.x, r.y, r.w, r.h, kBuffer);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      const bool inside = x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
      ASSERT_EQ(s.pixel(x, y), inside ? saved.at(x, y) : 0) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Regions, RegionTest,
                         ::testing::Combine(::testing::ValuesIn(kAdapters), ::testing::ValuesIn(kRegions)),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
                         });

// Each region row is (w div 8) + 3 bytes: one unused, then the w + 1 pixels from x,
// most significant bit first, then zero bits.
TEST(SaveRegion, RowLayout) {
  Screen s(kAdapters[2]);
  s.fill(0x00);
  for (int x = 13; x <= 13 + 9; x += 2) s.setPixel(x, 1, 1);  // row 1: .#.#.#.#.# from x = 13
  saveRegion(s.ed(), 13, 0, 9, 1, kBuffer);
  const uint32_t pitch = 9 / 8 + 3;
  EXPECT_EQ(regionBufferSize(9, 1), pitch * 2);
  EXPECT_EQ(bufferByte(s, 1), 0x00);  // row 0 is black
  EXPECT_EQ(bufferByte(s, 2), 0x00);
  EXPECT_EQ(bufferByte(s, pitch + 1), 0xAA);
  EXPECT_EQ(bufferByte(s, pitch + 2), 0x80);  // pixels 8 and 9 of the row, then zeros
  EXPECT_EQ(bufferByte(s, pitch + 3), 0x00);
}

class RectTest : public ::testing::TestWithParam<AdapterCase> {};

// Rows 128 bytes apart, width div 8 bytes from the byte holding x.
TEST_P(RectTest, SavesWholeBytesAndRestoresThem) {
  Screen s(GetParam());
  s.scramble();
  const pc::Frame before = s.frame();
  const int16_t x = 21, y = 3, width = 47, height = 6;  // 5 bytes from byte 2
  saveRect(s.ed(), x, y, width, height, kBuffer);
  auto& mem = s.machine().memory();
  for (int row = 0; row < height; ++row)
    for (int i = 0; i < 5; ++i)
      ASSERT_EQ(bufferByte(s, 128u * row + i), mem.read8(s.address(16 + 8 * i, y + row))) << row << "," << i;
  s.fill(0xFF);
  restoreRect(s.ed(), x, y, width, height, kBuffer);
  for (int yy = 0; yy < s.height(); ++yy)
    for (int xx = 0; xx < s.width(); ++xx) {
      const bool inside = xx >= 16 && xx < 56 && yy >= y && yy < y + height;
      ASSERT_EQ(s.pixel(xx, yy), inside ? before.at(xx, yy) : 1) << xx << "," << yy;
    }
}

TEST_P(RectTest, FillAndInvertWholeBytes) {
  Screen s(GetParam());
  s.scramble();
  const pc::Frame before = s.frame();
  // The pixel offset of x in its byte is ignored: bytes 3 to 8 of rows 5 to 16.
  fillBytes(s.ed(), 29, 5, 6, 12, 0x5AFF);
  invertBytes(s.ed(), 30, 9, 2, 3);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      int expected = before.at(x, y);
      if (x >= 24 && x < 72 && y >= 5 && y < 17) expected = 0x5A >> (7 - x % 8) & 1;
      if (x >= 24 && x < 40 && y >= 9 && y < 12) expected ^= 1;
      ASSERT_EQ(s.pixel(x, y), expected) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, RectTest, ::testing::ValuesIn(kAdapters), testing_support::adapterName);

// Rectangles and spans that leave the screen are the caller's fault, but they must
// stay inside the emulated address space: the screen's segment and the buffer's.
struct OffScreenCase {
  const char* name;
  void (*call)(Display&);
};

class OffScreenTest : public ::testing::TestWithParam<std::tuple<AdapterCase, OffScreenCase>> {};

TEST_P(OffScreenTest, StaysInsideTheSegments) {
  const auto& [adapter, c] = GetParam();
  Screen s(adapter);
  auto& mem = s.machine().memory();
  const uint32_t screenStart = pc::Memory::linear(s.ed().display.geometry.segment, 0);
  const uint32_t bufferStart = pc::Memory::linear(kBuffer.segment, 0);
  for (uint32_t a = 0; a < pc::Memory::size; a += 0x1000) mem.write8(a + 0x777, 0x3C);
  c.call(s.ed());
  for (uint32_t a = 0; a < pc::Memory::size; a += 0x1000) {
    const uint32_t probe = a + 0x777;
    const bool inScreen = probe >= screenStart && probe < screenStart + 0x10000;
    const bool inBuffer = probe >= bufferStart && probe < bufferStart + 0x10000;
    if (!inScreen && !inBuffer) {
      ASSERT_EQ(mem.read8(probe), 0x3C) << std::hex << probe;
    }
  }
}

const OffScreenCase kOffScreen[] = {
    {"FillBytesPastTheEnd", [](Display& ed) { fillBytes(ed, 600, 190, 200, 400, 0x0000); }},
    {"InvertBytesNegative", [](Display& ed) { invertBytes(ed, -300, -20, 90, 50); }},
    {"HLineFarOff", [](Display& ed) { hLine(ed, -32000, 30000, 32000, 0x00); }},
    {"XorHLineFarOff", [](Display& ed) { xorHLine(ed, 100, -32768, 32767, 0xFF); }},
    {"SaveRegionHuge", [](Display& ed) { saveRegion(ed, 700, 300, 4000, 600, kBuffer); }},
    {"RestoreRegionHuge", [](Display& ed) { restoreRegion(ed, -50, 340, 4000, 600, kBuffer); }},
    {"SaveRectHuge", [](Display& ed) { saveRect(ed, 630, 190, 32000, 900, kBuffer); }},
    {"RestoreRectHuge", [](Display& ed) { restoreRect(ed, 630, 190, 32000, 900, kBuffer); }},
    {"DrawLineAcross", [](Display& ed) { drawLine(ed, -3000, -3000, 3000, 3000, DrawMode::set, Ink::white); }},
    {"BoxBitmapHuge", [](Display& ed) { drawBox(ed, boxBitmapFramed, -100, -100, 2000, 900, 0, BoxInk{}, kBuffer); }},
    {"BoxPatternHuge", [](Display& ed) { drawBox(ed, boxPatternFramed, 700, 340, -2000, -900, 7, BoxInk{}, {}); }},
};

INSTANTIATE_TEST_SUITE_P(Calls, OffScreenTest,
                         ::testing::Combine(::testing::ValuesIn(kAdapters), ::testing::ValuesIn(kOffScreen)),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
                         });

}  // namespace
}  // namespace tess
