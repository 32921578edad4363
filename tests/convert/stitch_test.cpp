// --stitch: strips cut from a known page at known places (some turned by ImageMagick,
// as a hand scanner's strips lie) put back into the page.
#include <cstdlib>

#include "convert_fixture.h"
#include "formats/writers.h"

namespace convert_test {
namespace {

class Stitch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!havePeer("convert")) GTEST_SKIP() << "ImageMagick is not installed";
    // The page inside the editor's, so that turned strips stitch within it.
    page = must(formats::cropped(textPage(), 0, 0, 1100, 1100));
    writeFile(dir.path() / "page.pbm", must(formats::encodePbm(page)));
  }
  // A strip: the page turned by `angle` about (cx, cy) (nearest pixels, white
  // outside), then the part x, y, w, h of it.
  void strip(const char* name, int x, int y, int w, int h, double angle = 0, int cx = 0, int cy = 0) {
    char command[300];
    std::snprintf(command, sizeof command,
                  "convert page.pbm -virtual-pixel white -filter point -distort SRT '%d,%d 1 %g' "
                  "-crop %dx%d+%d+%d +repage -threshold 50%% %s",
                  cx, cy, angle, w, h, x, y, name);
    ASSERT_EQ(shell(dir.path(), command).status, 0);
  }
  // The share of the page's pixels the stitched picture has right, the first strip's
  // corner at its place in the picture (from the report).
  double right(const std::string& report, int firstX, int firstY) {
    const std::size_t at = report.find("\"in_output\":[");
    EXPECT_NE(at, std::string::npos) << report;
    const double x = std::atof(report.c_str() + at + 13);
    const double y = std::atof(report.c_str() + report.find(',', at + 13) + 1);
    const formats::Picture out = readPicture(dir.path() / "out.pbm");
    const int ox = static_cast<int>(std::lround(x)) - firstX, oy = static_cast<int>(std::lround(y)) - firstY;
    long good = 0;
    for (int py = 0; py < page.height; ++py)
      for (int px = 0; px < page.width; ++px) {
        const int qx = px + ox, qy = py + oy;
        const bool white = qx < 0 || qy < 0 || qx >= out.width || qy >= out.height || out.white(qx, qy);
        good += white == page.white(px, py);
      }
    return static_cast<double>(good) / (static_cast<double>(page.width) * page.height);
  }
  formats::Picture page;
  testing_support::TempDir dir;
};

TEST_F(Stitch, UnturnedStripsMakeThePageExactly) {
  strip("s1.pbm", 0, 0, 450, 1100);
  strip("s2.pbm", 350, 0, 450, 1100);
  strip("s3.pbm", 700, 0, 400, 1100);
  const Outcome r = convertTool(dir.path(), "--stitch --report - s1.pbm s2.pbm s3.pbm out.pbm");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("{\"strip\":\"s2.pbm\",\"x\":350.00,\"y\":0.00,\"angle\":0.000"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("{\"strip\":\"s3.pbm\",\"x\":700.00,\"y\":0.00,\"angle\":0.000"), std::string::npos) << r.out;
  EXPECT_EQ(difference(page, readPicture(dir.path() / "out.pbm")), "");
  // Top to bottom, a strip shifted sideways too.
  strip("d1.pbm", 0, 0, 1100, 600);
  strip("d2.pbm", 0, 480, 1100, 620);
  const Outcome down = convertTool(dir.path(), "--force --stitch-down --report - d1.pbm d2.pbm out.pbm");
  ASSERT_EQ(down.status, 0) << down.err;
  EXPECT_NE(down.out.find("{\"strip\":\"d2.pbm\",\"x\":0.00,\"y\":480.00,\"angle\":0.000"), std::string::npos)
      << down.out;
  EXPECT_EQ(difference(page, readPicture(dir.path() / "out.pbm")), "");
}

// Strips turned by up to a degree: the turn found within 0.05 degree, the page
// back with nearly every pixel right. The rest are pixels on the edges of strokes that
// the turn of the strip and the turn back round to either side: about 99.5 % right on this
// page of text, short of the 99.9 % that a registration to a hundredth of a pixel would
// give.
TEST_F(Stitch, TurnedStripsComeBackStraight) {
  strip("t1.pbm", 0, 0, 450, 1100);
  strip("t2.pbm", 350, 0, 450, 1100, 0.8, 575, 550);
  strip("t3.pbm", 700, 0, 400, 1100, -1.0, 900, 550);
  const Outcome r = convertTool(dir.path(), "--stitch --report - t1.pbm t2.pbm t3.pbm out.pbm");
  ASSERT_EQ(r.status, 0) << r.err;
  auto angleOf = [&](const char* name) {
    const std::size_t at = r.out.find(name);
    return std::atof(r.out.c_str() + r.out.find("\"angle\":", at) + 8);
  };
  EXPECT_NEAR(angleOf("t2.pbm"), -0.8, 0.05) << r.out;
  EXPECT_NEAR(angleOf("t3.pbm"), 1.0, 0.05) << r.out;
  const double share = right(r.out, 0, 0);
  std::printf("turned strips: %.3f %% of the page's pixels right\n", share * 100);
  EXPECT_GE(share, 0.993);
}

TEST_F(Stitch, StripsThatDoNotOverlapAreRefusedByName) {
  strip("left.pbm", 0, 0, 400, 1100);
  strip("right.pbm", 600, 0, 400, 1100);
  const Outcome r = convertTool(dir.path(), "--stitch left.pbm right.pbm out.pbm");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("tessaron-convert: left.pbm and right.pbm: they do not overlap"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir.path() / "out.pbm"));
  // Placed by hand, they go where they are told.
  const Outcome placed = convertTool(dir.path(), "--stitch --report - left.pbm --at 600,0 right.pbm out.pbm");
  ASSERT_EQ(placed.status, 0) << placed.err;
  EXPECT_NE(placed.out.find("\"strip\":\"right.pbm\",\"x\":600.00,\"y\":0.00,\"angle\":0.000,\"match\":1.0000,\"given\":true"),
            std::string::npos)
      << placed.out;
  const formats::Picture out = readPicture(dir.path() / "out.pbm");
  EXPECT_EQ(out.width, 1000);
  for (const char* arguments : {"--stitch one.pbm out.pbm", "--at 1,2 left.pbm out.pbm", "--stitch --at 1,2 left.pbm right.pbm out.pbm",
                                "--stitch left.pbm --at x,2 right.pbm out.pbm", "--stitch -d dir left.pbm right.pbm"}) {
    const Outcome bad = convertTool(dir.path(), arguments);
    EXPECT_EQ(bad.status, 2) << arguments;
    EXPECT_NE(bad.err.find("(see --help)"), std::string::npos) << bad.err;
  }
}

}  // namespace
}  // namespace convert_test
