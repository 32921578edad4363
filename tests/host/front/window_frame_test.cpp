#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/front/frame_convert.h"

namespace {

using host::argbBlack;
using host::argbWhite;

TEST(FrameConversion, MapsInkAndPaperAndKeepsThePadding) {
  pc::Frame f;
  f.width = 3;
  f.height = 2;
  f.pixels = {1, 0, 1,  //
              0, 0, 1};
  constexpr uint32_t pad = 0x12345678;
  std::vector<uint32_t> out(2 * 4, pad);
  host::convertFrame(f, out.data(), 4);
  EXPECT_EQ(out, (std::vector<uint32_t>{argbWhite, argbBlack, argbWhite, pad,  //
                                        argbBlack, argbBlack, argbWhite, pad}));
}

TEST(FrameConversion, IgnoresAFrameShorterThanItsSize) {
  pc::Frame f;
  f.width = 4;
  f.height = 4;
  f.pixels.assign(3, 1);
  std::vector<uint32_t> out(16, 0);
  host::convertFrame(f, out.data(), 4);
  EXPECT_EQ(out, std::vector<uint32_t>(16, 0));
}

// An 8 x 4 picture, left half white and right half black, and a cursor whose first
// row holds the four mask combinations over both halves.
struct CursorCase {
  std::string name;
  int x, y;
  int hotX, hotY;
  std::vector<uint32_t> expected;
};

class CursorDrawing : public ::testing::TestWithParam<CursorCase> {};

constexpr uint32_t W = argbWhite, B = argbBlack;

TEST_P(CursorDrawing, AndsThenXors) {
  const CursorCase& c = GetParam();
  pc::Frame f;
  f.width = 8;
  f.height = 4;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) f.pixels.push_back(x < 4 ? 1 : 0);
  std::vector<uint32_t> out(32);
  host::convertFrame(f, out.data(), 8);

  pc::CursorImage cursor{};
  for (auto& m : cursor.screenMask) m = 0xFFFF;  // elsewhere transparent
  // Columns 0-3 over white, 4-7 over black: screen mask 1,0,1,0 ; cursor mask 0,0,1,1.
  cursor.screenMask[0] = 0xAAFF;
  cursor.cursorMask[0] = 0x3300;
  cursor.hotX = static_cast<int16_t>(c.hotX);
  cursor.hotY = static_cast<int16_t>(c.hotY);
  host::drawCursor(cursor, c.x, c.y, out.data(), 8, 4, 8);
  EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Placements, CursorDrawing,
                         ::testing::Values(
                             // keep, clear, invert, set; the same over black.
                             CursorCase{"AtOrigin", 0, 0, 0, 0, {W, B, B, W, B, B, W, W,  //
                                                                 W, W, W, W, B, B, B, B,  //
                                                                 W, W, W, W, B, B, B, B,  //
                                                                 W, W, W, W, B, B, B, B}},
                             // The hot spot (2, 1) on (2, 2): the first cursor row lands on row 1.
                             CursorCase{"HotSpot", 2, 2, 2, 1, {W, W, W, W, B, B, B, B,  //
                                                                W, B, B, W, B, B, W, W,  //
                                                                W, W, W, W, B, B, B, B,  //
                                                                W, W, W, W, B, B, B, B}},
                             // Half outside at the left and bottom: only what falls on the picture is drawn.
                             CursorCase{"ClippedLeft", -2, 3, 0, 0, {W, W, W, W, B, B, B, B,  //
                                                                     W, W, W, W, B, B, B, B,  //
                                                                     W, W, W, W, B, B, B, B,  //
                                                                     B, W, W, B, W, W, B, B}},
                             CursorCase{"OffThePicture", 20, 20, 0, 0, {W, W, W, W, B, B, B, B,  //
                                                                        W, W, W, W, B, B, B, B,  //
                                                                        W, W, W, W, B, B, B, B,  //
                                                                        W, W, W, W, B, B, B, B}}),
                         [](const auto& p) { return p.param.name; });

}  // namespace
