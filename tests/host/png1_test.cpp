/*
 * Checks the 1-bit PNG writer by reading its files back, and where ImageMagick is present by
 * asking that program as well. Test pictures come mainly from pattern(), pass through writePng1
 * into a fresh temporary folder, and return through readPng1 with their depth and density. The
 * failure tests look at the folder too, because a refused write must leave an existing file and
 * the folder's contents as they were.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "host/png1.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Row 0 runs 1,0,0,1,0 and row 1 runs 0,1,0,0,1, since (x * 7 + y * 3) % 5 shifts with y. The
// period of 5 does not line up with the 8 pixels of a byte, so reversed bits or swapped
// neighbouring rows change the picture.
pc::Frame pattern(int width, int height, double aspect) {
  pc::Frame f;
  f.width = width;
  f.height = height;
  f.pixelAspect = aspect;
  f.graphics = true;
  f.pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) f.pixels[static_cast<size_t>(y) * width + x] = ((x * 7 + y * 3) % 5) < 2;
  return f;
}

struct RoundTrip {
  const char* name;
  int width, height;
  double aspect;
  // The expected density keeps the smaller side at 1000 and its ratio x / y equals the aspect: 2.4
  // gives 2400 by 1000, 0.5 gives 1000 by 2000.
  uint32_t ppuX, ppuY;
};

class Png1RoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(Png1RoundTrip, KeepsEveryPixelAndTheAspect) {
  const RoundTrip& c = GetParam();
  testing_support::TempDir dir;
  fs::path file = dir.path() / "a.png";
  pc::Frame f = pattern(c.width, c.height, c.aspect);
  std::string error;
  ASSERT_TRUE(host::writePng1(file, f, &error)) << error;
  host::Png1Reading r;
  ASSERT_TRUE(host::readPng1(file, r, &error)) << error;
  EXPECT_EQ(r.bitDepth, 1);
  EXPECT_EQ(r.colourType, 0);  // greyscale
  EXPECT_EQ(r.density.x, c.ppuX);
  EXPECT_EQ(r.density.y, c.ppuY);
  EXPECT_EQ(r.density.unit, host::PngDensity::Unit::none);
  ASSERT_EQ(r.frame.width, c.width);
  ASSERT_EQ(r.frame.height, c.height);
  EXPECT_EQ(r.frame.pixels, f.pixels);
  EXPECT_NEAR(r.frame.pixelAspect, c.aspect, 0.001);
  // Only the picture is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A width of 13 needs two bytes a row with three bits left over, which must not come back as
// pixels.
INSTANTIATE_TEST_SUITE_P(Sizes, Png1RoundTrip,
                         ::testing::Values(RoundTrip{"onePixel", 1, 1, 1.0, 1000, 1000},
                                           RoundTrip{"oddWidth", 13, 3, 1.0, 1000, 1000},
                                           RoundTrip{"cga", 640, 200, 2.4, 2400, 1000},
                                           RoundTrip{"hercules", 720, 348, 1.55, 1550, 1000},
                                           RoundTrip{"vga", 640, 480, 1.0, 1000, 1000},
                                           RoundTrip{"widePixels", 8, 8, 0.5, 1000, 2000}),
                         [](const ::testing::TestParamInfo<RoundTrip>& p) { return p.param.name; });

TEST(Png1, PrinterPagesCarryTheirResolution) {
  testing_support::TempDir dir;
  const uint8_t rows[] = {0xF0, 0x0F};  // two rows of 8 pixels
  std::string error;
  ASSERT_TRUE(host::writePng1(dir.path() / "p.png", 8, 2, rows, 1, host::dpiDensity(300, 300), &error)) << error;
  host::Png1Reading r;
  ASSERT_TRUE(host::readPng1(dir.path() / "p.png", r, &error)) << error;
  EXPECT_EQ(r.density.unit, host::PngDensity::Unit::metre);
  // 300 / 0.0254 is 11811.02, stored as a whole number of pixels per metre.
  EXPECT_EQ(r.density.x, 11811u);  // 300 dpi
  // 0xF0 sets pixels 0 to 3, so the leftmost pixel is the top bit of the byte.
  EXPECT_EQ(r.frame.at(0, 0), 1);
  EXPECT_EQ(r.frame.at(4, 0), 0);
  EXPECT_EQ(r.frame.at(0, 1), 0);
  EXPECT_EQ(r.frame.at(7, 1), 1);
}

TEST(Png1, AFailedWriteLeavesTheOldFileAlone) {
  testing_support::TempDir dir;
  fs::path file = dir.path() / "keep.png";
  std::ofstream(file) << "old";
  std::string error;
  // An empty frame must be refused with the three bytes of "old" still in place.
  EXPECT_FALSE(host::writePng1(file, pc::Frame{}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(fs::file_size(file), 3u);
  EXPECT_FALSE(host::writePng1(dir.path() / "missing" / "a.png", pattern(4, 4, 1.0), &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Png1, ReadingSomethingElseFails) {
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "x.png") << "not a picture";
  host::Png1Reading r;
  std::string error;
  EXPECT_FALSE(host::readPng1(dir.path() / "x.png", r, &error));
  EXPECT_FALSE(error.empty());
}

// ImageMagick, which no one here wrote, sees a 1-bit bilevel picture of the right size.
TEST(Png1, ImageMagickAgrees) {
  if (std::system("command -v identify >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
  testing_support::TempDir dir;
  fs::path file = dir.path() / "cga.png";
  ASSERT_TRUE(host::writePng1(file, pattern(640, 200, 2.4), nullptr));
  std::string command = "identify -format '%w %h %[png:IHDR.bit-depth-orig] %[type]' '" + file.string() + "'";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[128] = {};
  // The format ends without a newline, so the bytes read must equal the expected text exactly.
  size_t n = fread(buf, 1, sizeof buf - 1, p);
  pclose(p);
  EXPECT_EQ(std::string(buf, n), "640 200 1 Bilevel");
}

}  // namespace
