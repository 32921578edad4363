// --open's pictures: JPEG and WebP through the module, a picture that cannot be read
// skipped while the rest are offered, a picture larger than the page fitted to it, the
// pages of a many-page file named NAME-1, NAME-2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>

#include "formats/must.h"
#include "formats/readers.h"
#include "formats/writers.h"
#include "host/run/open_pictures.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_result::must;

void write(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool run(const fs::path& dir, const std::string& command) {
  return std::system(("cd '" + dir.string() + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
}

formats::Picture readBack(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return must(formats::readPictures(std::span<const uint8_t>(bytes))).front();
}

TEST(OpenPictures, SkipsWhatItCannotReadAndFitsWhatIsLarger) {
  for (const char* tool : {"convert", "cwebp", "tiffcp"})
    if (std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) != 0) GTEST_SKIP() << tool;
  testing_support::TempDir dir;
  const fs::path d = dir.path();
  ASSERT_TRUE(run(d, "convert -size 300x200 xc:white -fill black -draw 'rectangle 10,10 99,99' photo.jpg"));
  ASSERT_TRUE(run(d, "convert -size 300x200 xc:white -fill black -draw 'rectangle 10,10 99,99' p.png && cwebp -quiet -lossless p.png -o photo.webp"));
  ASSERT_TRUE(run(d, "convert -size 64x32 xc:white a.tif && convert -size 32x64 xc:black b.tif && tiffcp a.tif b.tif twopages.tif"));
  formats::Picture big = must(formats::blankLineArt(2528, 1000));
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 1264; ++x) big.row(y)[x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
  write(d / "big.pbm", must(formats::encodePbm(big)));
  write(d / "broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0});

  const std::vector<std::string> files = {(d / "photo.jpg").string(), (d / "broken.png").string(),
                                          (d / "photo.webp").string(), (d / "big.pbm").string(),
                                          (d / "twopages.tif").string()};
  auto made = host::OpenedPictures::open(files, 128, {});
  ASSERT_TRUE(made) << made.error();
  host::OpenedPictures& opened = **made;
  EXPECT_EQ(opened.names(), (std::vector<std::string>{"PHOTO.TIF", "PHOTO~1.TIF", "BIG.TIF", "TWOPAGES.TIF", "TWOPAG~1.TIF"}))
      << opened.summary();
  const formats::Picture jpeg = readBack(opened.folder() / "PHOTO.TIF");
  EXPECT_EQ(jpeg.width, 304);  // the editor's TIFF holds whole bytes
  EXPECT_FALSE(jpeg.white(50, 50));
  EXPECT_TRUE(jpeg.white(150, 150));
  const formats::Picture fitted = readBack(opened.folder() / "BIG.TIF");
  EXPECT_EQ(fitted.width, 1264);
  EXPECT_EQ(fitted.height, 500);
  EXPECT_FALSE(fitted.white(300, 100));
  EXPECT_TRUE(fitted.white(900, 100));
  EXPECT_TRUE(fitted.white(300, 300));
}

TEST(OpenPictures, NamesThePagesOfAManyPageFile) {
  if (std::system("command -v tiffcp >/dev/null && command -v convert >/dev/null") != 0) GTEST_SKIP();
  testing_support::TempDir dir;
  ASSERT_TRUE(run(dir.path(), "convert -size 64x32 xc:white a.tif && tiffcp a.tif a.tif a.tif pg.tif"));
  auto made = host::OpenedPictures::open({(dir.path() / "pg.tif").string()}, std::nullopt, {});
  ASSERT_TRUE(made) << made.error();
  host::OpenedPictures& opened = **made;
  EXPECT_EQ(opened.names(), (std::vector<std::string>{"PG-1.TIF", "PG-2.TIF", "PG-3.TIF"}));
}

// --deskew and --despeckle through the cleaning module: a page turned by ImageMagick
// comes back straight, a lone speck goes.
TEST(OpenPictures, CleansWithTheConvertersTools) {
  if (std::system("command -v convert >/dev/null") != 0) GTEST_SKIP();
  testing_support::TempDir dir;
  ASSERT_TRUE(run(dir.path(), "convert -size 1000x800 xc:white -fill black -draw 'rectangle 100,200 900,206' "
                              "-draw 'rectangle 100,400 900,406' -draw 'rectangle 100,600 900,606' "
                              "-draw 'point 50,50' -rotate 2 +repage -threshold 50% turned.pbm"));
  auto made = host::OpenedPictures::open({(dir.path() / "turned.pbm").string()}, std::nullopt, {}, {true, 3});
  ASSERT_TRUE(made) << made.error();
  host::OpenedPictures& opened = **made;
  const formats::Picture page = readBack(opened.folder() / "TURNED.TIF");
  // The first bar runs level again: its left and right ends on the same rows.
  auto barRow = [&](int x) {
    for (int y = 0; y < page.height; ++y)
      if (!page.white(x, y)) return y;
    return -1;
  };
  EXPECT_NEAR(barRow(200), barRow(800), 2);
  int ink = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) ink += !page.white(x, y);
  EXPECT_EQ(ink, 0) << "the speck is gone";
}

// --stitch: two strips cut from one picture are one picture on the drive again.
TEST(OpenPictures, StitchesStrips) {
  testing_support::TempDir dir;
  // Blocks at random, so that only one place matches.
  formats::Picture page = must(formats::blankLineArt(600, 400));
  std::mt19937 random(11);
  for (int n = 0; n < 900; ++n) {
    const int bx = static_cast<int>(random() % 595), by = static_cast<int>(random() % 395);
    for (int y = by; y < by + 5; ++y)
      for (int x = bx; x < bx + 5; ++x) page.row(y)[x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
  }
  write(dir.path() / "left.pbm", must(formats::encodePbm(must(formats::cropped(page, 0, 0, 350, 400)))));
  write(dir.path() / "right.pbm", must(formats::encodePbm(must(formats::cropped(page, 250, 0, 350, 400)))));
  auto made = host::OpenedPictures::open({(dir.path() / "left.pbm").string(), (dir.path() / "right.pbm").string()},
                                         std::nullopt, {}, {false, 0, true});
  ASSERT_TRUE(made) << made.error();
  host::OpenedPictures& opened = **made;
  ASSERT_EQ(opened.names(), (std::vector<std::string>{"LEFT.TIF"}));
  const formats::Picture back = readBack(opened.folder() / "LEFT.TIF");
  EXPECT_EQ(back.height, 400);
  ASSERT_GE(back.width, 600);  // whole bytes
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) ASSERT_EQ(back.white(x, y), page.white(x, y)) << x << "," << y;
}

TEST(OpenPictures, NothingToOfferIsRefusedWithTheReason) {
  testing_support::TempDir dir;
  write(dir.path() / "junk.png", {'j', 'u', 'n', 'k'});
  const auto made = host::OpenedPictures::open({(dir.path() / "junk.png").string()}, std::nullopt, {});
  ASSERT_FALSE(made) << "opened " << (*made)->summary();
  EXPECT_EQ(made.error(), "--open " + (dir.path() / "junk.png").string() + ": " + formats::unknownFormatMessage);
}

}  // namespace
