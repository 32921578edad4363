// The 1-bit PNG writer: what libpng itself, and netpbm and ImageMagick, which no one
// here wrote, read back from its files: every pixel, the bit depth and the pHYs chunk.
#include "formats/png/png_writer.h"
#include "sys/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "formats/must.h"
#include "formats/png_read_back.h"
#include "formats/readers.h"
#include "formats/writers.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using png_read_back::PngFile;
using png_read_back::readPngFile;

// A pattern with runs of both colours of every short length, so that a shifted or
// inverted bit, a lost row or a swapped pair of rows shows.
bool patternWhite(int x, int y) { return ((x * 7 + y * 3) % 5) < 2; }

pc::Frame pattern(int width, int height, double aspect) {
  pc::Frame f;
  f.width = width;
  f.height = height;
  f.pixelAspect = aspect;
  f.graphics = true;
  f.pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) f.pixels[static_cast<size_t>(y) * width + x] = patternWhite(x, y);
  return f;
}

// Packed rows of the pattern, `stride` bytes apart; the bytes past the row's pixels
// hold ink, which the file must not show.
std::vector<uint8_t> packedPattern(int width, int height, std::size_t stride) {
  std::vector<uint8_t> rows(stride * static_cast<std::size_t>(height), 0x00);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (patternWhite(x, y))
        rows[static_cast<std::size_t>(y) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  return rows;
}

std::vector<uint8_t> fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t entries(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// A file as libpng reads it, checked to be 1-bit grey of the size with a pHYs chunk.
::testing::AssertionResult oneBitGrey(const fs::path& file, int width, int height, PngFile& r) {
  std::string error;
  if (!readPngFile(file, r, &error)) return ::testing::AssertionFailure() << error;
  if (r.bitDepth != 1 || r.colourType != PNG_COLOR_TYPE_GRAY)
    return ::testing::AssertionFailure() << "bit depth " << r.bitDepth << ", colour type " << r.colourType;
  if (r.frame.width != width || r.frame.height != height)
    return ::testing::AssertionFailure() << "size " << r.frame.width << " x " << r.frame.height;
  if (!r.hasPhys) return ::testing::AssertionFailure() << "no pHYs chunk";
  return ::testing::AssertionSuccess();
}

// Screens: the pixel aspect as a ratio of pixels per unknown unit.
struct ScreenCase {
  const char* label;
  int width, height;
  double aspect;
  uint32_t physX, physY;
};

class PngScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(PngScreens, LibpngReadsEveryPixelAndTheAspect) {
  const ScreenCase& c = GetParam();
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "a.png";
  const pc::Frame f = pattern(c.width, c.height, c.aspect);
  const sys::Status written = formats::writePng1(file, f);
  ASSERT_TRUE(written) << written.error();
  PngFile r;
  ASSERT_TRUE(oneBitGrey(file, c.width, c.height, r));
  EXPECT_EQ(r.physX, c.physX);
  EXPECT_EQ(r.physY, c.physY);
  EXPECT_EQ(r.physUnit, PNG_RESOLUTION_UNKNOWN);
  EXPECT_EQ(r.frame.pixels, f.pixels);
  // Nothing but the picture is left in the folder: the temporary file was renamed.
  EXPECT_EQ(entries(dir.path()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Screens, PngScreens,
                         ::testing::Values(ScreenCase{"onePixel", 1, 1, 1.0, 1000, 1000},
                                           ScreenCase{"oddWidth", 13, 3, 1.0, 1000, 1000},
                                           ScreenCase{"cgaTallPixels", 640, 200, 2.4, 2400, 1000},
                                           ScreenCase{"herculesTallPixels", 720, 348, 1.55, 1550, 1000},
                                           ScreenCase{"vgaSquarePixels", 640, 480, 1.0, 1000, 1000},
                                           ScreenCase{"widePixels", 8, 8, 0.5, 1000, 2000}),
                         testing_support::labelOf<ScreenCase>);

// Printer pages and the converter's pictures: a true resolution in pixels per metre.
struct PageCase {
  const char* label;
  int width, height;
  std::size_t stride;
  double dpiX, dpiY;
  uint32_t physX, physY;
};

class PngPages : public ::testing::TestWithParam<PageCase> {};

// libpng reads the case's pattern and resolution back from `file`.
void expectPagePicture(const fs::path& file, const PageCase& c) {
  PngFile r;
  ASSERT_TRUE(oneBitGrey(file, c.width, c.height, r));
  EXPECT_EQ(r.physUnit, PNG_RESOLUTION_METER);
  EXPECT_EQ(r.physX, c.physX);
  EXPECT_EQ(r.physY, c.physY);
  long wrong = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) wrong += r.frame.at(x, y) != (patternWhite(x, y) ? 1 : 0);
  EXPECT_EQ(wrong, 0) << "pixels that differ";
}

TEST_P(PngPages, LibpngReadsEveryPixelAndTheResolution) {
  const PageCase& c = GetParam();
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "page.png";
  const std::vector<uint8_t> rows = packedPattern(c.width, c.height, c.stride);
  const sys::Status written =
      formats::writePng1(file, c.width, c.height, rows.data(), c.stride, formats::dpiDensity(c.dpiX, c.dpiY));
  ASSERT_TRUE(written) << written.error();
  expectPagePicture(file, c);
}

INSTANTIATE_TEST_SUITE_P(Pages, PngPages,
                         ::testing::Values(PageCase{"byteRows300Dpi", 16, 4, 2, 300, 300, 11811, 11811},
                                           PageCase{"paddedRows360Dpi", 13, 5, 4, 360, 360, 14173, 14173},
                                           PageCase{"draftOfDifferentAxes", 21, 3, 3, 120, 72, 4724, 2835},
                                           PageCase{"fractionalDpi", 9, 2, 2, 203.2, 196, 8000, 7717}),
                         testing_support::labelOf<PageCase>);

// The encoder of the builds without libpng (the browser's): libpng reads every pixel
// and the resolution of its file as of the libpng encoder's, for the same cases.
TEST_P(PngPages, TheStoredEncoderGivesThePicture) {
  const PageCase& c = GetParam();
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "stored.png";
  const std::vector<uint8_t> rows = packedPattern(c.width, c.height, c.stride);
  const std::vector<uint8_t> bytes =
      formats::encodePng1Stored(c.width, c.height, rows.data(), c.stride, formats::dpiDensity(c.dpiX, c.dpiY));
  ASSERT_TRUE(sys::writeWholeFile(file, bytes.data(), bytes.size()));
  expectPagePicture(file, c);
}

// The converter's PNG is the same encoder's: its bytes are the file's, and the
// project's own reader gives back the rows and the resolution.
TEST(PngEncoder, TheConverterAndTheFileWriterMakeTheSameBytes) {
  testing_support::TempDir dir;
  formats::Picture p = testing_result::must(formats::blankLineArt(21, 7));
  p.dpiX = 200;
  p.dpiY = 100;
  const std::vector<uint8_t> rows = packedPattern(21, 7, p.stride());
  p.bits = rows;
  formats::whitenPadding(p);
  const std::vector<uint8_t> encoded = testing_result::must(formats::encodePng(p));
  const fs::path file = dir.path() / "same.png";
  ASSERT_TRUE(
      formats::writePng1(file, p.width, p.height, p.bits.data(), p.stride(), formats::dpiDensity(200, 100)));
  EXPECT_EQ(fileBytes(file), encoded);
  const formats::Picture back = testing_result::must(formats::readPng(encoded));
  EXPECT_EQ(back.bits, p.bits);
  EXPECT_NEAR(back.dpiX, 200, 0.01);
  EXPECT_NEAR(back.dpiY, 100, 0.01);
}

// A picture without a resolution gets the editor's scanner's.
TEST(PngEncoder, TheConverterWritesTheDefaultResolution) {
  formats::Picture p = testing_result::must(formats::blankLineArt(8, 1));
  testing_support::TempDir dir;
  const std::vector<uint8_t> bytes = testing_result::must(formats::encodePng(p));
  std::ofstream(dir.path() / "d.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  PngFile r;
  ASSERT_TRUE(readPngFile(dir.path() / "d.png", r));
  EXPECT_EQ(r.dpiX(), 300);
  EXPECT_EQ(r.dpiY(), 300);
  EXPECT_EQ(r.physUnit, PNG_RESOLUTION_METER);
}

// What cannot be written says why, and leaves an old file and the folder as they were.
struct RefusedCase {
  const char* label;
  const char* target;  // in the folder, which holds "keep.png" ("old")
  int width, height;
  std::size_t stride;
  const char* reason;  // after the folder's path, where "%s" stands
};

class PngRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PngRefused, SaysWhyAndLeavesTheFolderAlone) {
  const RefusedCase& c = GetParam();
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "keep.png") << "old";
  const std::vector<uint8_t> rows(64, 0xFF);
  const fs::path target = dir.path() / c.target;
  const sys::Status written = formats::writePng1(target, c.width, c.height, rows.data(), c.stride, {});
  ASSERT_FALSE(written);
  std::string want = c.reason;
  if (const auto at = want.find("%s"); at != std::string::npos) want.replace(at, 2, target.string());
  EXPECT_EQ(written.error(), want);
  EXPECT_EQ(fileBytes(dir.path() / "keep.png"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(entries(dir.path()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Refusals, PngRefused,
                         ::testing::Values(RefusedCase{"noWidth", "keep.png", 0, 4, 1, "no picture to write"},
                                           RefusedCase{"noRows", "keep.png", 8, 0, 1, "no picture to write"},
                                           RefusedCase{"strideShorterThanARow", "keep.png", 17, 2, 2,
                                                       "no picture to write"},
                                           RefusedCase{"noSuchFolder", "missing/a.png", 8, 2, 1,
                                                       "cannot write %s: No such file or directory"}),
                         testing_support::labelOf<RefusedCase>);

TEST(PngScreen, AnEmptyScreenIsRefusedByName) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "s.png";
  pc::Frame shortFrame = pattern(4, 4, 1.0);
  shortFrame.pixels.pop_back();
  for (const pc::Frame& f : {pc::Frame{}, shortFrame}) {
    const sys::Status written = formats::writePng1(file, f);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "no picture on the screen to write to " + file.string());
  }
  EXPECT_EQ(entries(dir.path()), 0u);
}

// netpbm's reader gives back the pixels: a set PBM bit is ink, a white PNG pixel.
TEST(PngOutsideTools, NetpbmReadsThePixels) {
  if (std::system("command -v pngtopnm >/dev/null 2>&1") != 0) GTEST_SKIP() << "no netpbm";
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "n.png";
  const pc::Frame f = pattern(19, 5, 1.0);
  ASSERT_TRUE(formats::writePng1(file, f));
  const std::string command = "pngtopnm '" + file.string() + "'";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::vector<uint8_t> out;
  uint8_t buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.insert(out.end(), buf, buf + n);
  ASSERT_EQ(pclose(p), 0);
  const std::string header = "P4\n19 5\n";
  ASSERT_GE(out.size(), header.size() + 3u * 5u);
  ASSERT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(header.size())), header);
  long wrong = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 19; ++x) {
      const bool ink = out[header.size() + static_cast<std::size_t>(y) * 3 + x / 8] >> (7 - x % 8) & 1;
      wrong += ink == patternWhite(x, y);
    }
  EXPECT_EQ(wrong, 0);
}

// ImageMagick sees a 1-bit bilevel picture of the right size.
TEST(PngOutsideTools, ImageMagickSeesOneBitBilevel) {
  if (std::system("command -v identify >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "cga.png";
  ASSERT_TRUE(formats::writePng1(file, pattern(640, 200, 2.4)));
  const std::string command =
      "identify -format '%w %h %[png:IHDR.bit-depth-orig] %[type]' '" + file.string() + "'";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[128] = {};
  const size_t n = fread(buf, 1, sizeof buf - 1, p);
  pclose(p);
  EXPECT_EQ(std::string(buf, n), "640 200 1 Bilevel");
}

}  // namespace
