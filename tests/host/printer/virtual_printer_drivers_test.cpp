// The editor's own printer streams (the golden files of the print tests) on the
// virtual printer: the picture lands where its density and placement put it, and the
// real-size densities print a one-inch square as one inch.
#include <gtest/gtest.h>

#include "virtual_printer_fixture.h"

namespace {

using namespace vp_testing;

Page printGolden(const testing_support::TempDir& tmp, const std::string& name) {
  const fs::path golden = testing_support::sourceDir() / "tests" / "golden" / "print" / (name + ".bin");
  EXPECT_TRUE(fs::exists(golden)) << golden;
  {
    host::VirtualPrinter printer(tmp.path(), paper("letter"));
    feed(printer, readFile(golden));
    EXPECT_TRUE(printer.finish());
  }
  EXPECT_FALSE(fs::exists(tmp.path() / "job-0001-page-002.png"));
  return readPage(tmp.path() / "job-0001-page-001.png");
}

struct SquareCase {
  const char* name;
};

class RealSizeSquare : public testing::TestWithParam<SquareCase> {};

TEST_P(RealSizeSquare, IsOneInchOnPaper) {
  testing_support::TempDir tmp;
  const Page page = printGolden(tmp, std::string("square-") + GetParam().name);
  const InkBox box = inkBox(page);
  EXPECT_NEAR(static_cast<double>(box.width()) / page.dpiX(), 1.0, 0.02) << box.width() << " dots at " << page.dpiX();
  EXPECT_NEAR(static_cast<double>(box.height()) / page.dpiY(), 1.0, 0.02) << box.height() << " dots at " << page.dpiY();
}

INSTANTIATE_TEST_SUITE_P(Densities, RealSizeSquare,
                         testing::Values(SquareCase{"epson9_100dpi"}, SquareCase{"epson9_200dpi"},
                                         SquareCase{"epson9_300dpi"}, SquareCase{"epson24_100dpi"},
                                         SquareCase{"epson24_200dpi"}, SquareCase{"epson24_300dpi"},
                                         SquareCase{"laserjet_200dpi"}, SquareCase{"laserjet_300dpi"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The 32 x 30 picture of the print tests at each density that prints it dot for dot.
struct PlacedCase {
  std::string name;
  int dpiX;
  int lineDots;  // the 8-inch line the picture is placed in
  int width;     // the picture's width in dots
  int lead;      // dots before it
  bool inverted;  // the black frame prints white: the ink lies just inside
};

std::vector<PlacedCase> placedCases() {
  struct Density {
    const char* printer;
    int density, dpiX, lineDots;
    double enlarge;
  };
  const Density densities[] = {
      {"epson9", 1, 60, 480, 1},    {"epson9", 2, 72, 576, 1},    {"epson9", 3, 80, 640, 1},
      {"epson9", 4, 90, 720, 1},    {"epson9", 6, 120, 960, 1},   {"epson9", 7, 120, 960, 1},
      {"epson9", 8, 144, 1152, 1},  {"epson9", 10, 240, 1920, 1}, {"epson24", 1, 60, 480, 1},
      {"epson24", 2, 90, 720, 1},   {"epson24", 4, 120, 960, 1},  {"epson24", 5, 180, 1440, 1},
      {"epson24", 8, 360, 2880, 1}, {"laserjet", 1, 75, 600, 1},  {"laserjet", 2, 100, 800, 1},
      {"laserjet", 3, 150, 1200, 1}, {"laserjet", 4, 300, 2400, 1.5}, {"laserjet", 5, 300, 2400, 1},
  };
  std::vector<PlacedCase> cases;
  for (const auto& d : densities) {
    const std::string base = std::string(d.printer) + "_d" + std::to_string(d.density) + "_";
    const bool laser = std::string(d.printer) == "laserjet";
    auto width = [&](int dots) { return static_cast<int>(dots * d.enlarge + 0.5); };
    // The LaserJet places whole bytes: its free room is counted in bytes.
    auto lead = [&](int dots, bool centre) {
      if (!laser) return centre ? (d.lineDots - dots) / 2 : d.lineDots - dots;
      const int bytes = (width(dots) + 7) / 8, free = d.lineDots / 8 - bytes;
      return 8 * (centre ? free / 2 : free);
    };
    cases.push_back({base + "left", d.dpiX, d.lineDots, width(32), 0, false});
    cases.push_back({base + "rotated_centre", d.dpiX, d.lineDots, width(30), lead(30, true), false});
    cases.push_back({base + "inverted_right", d.dpiX, d.lineDots, width(32), lead(32, false), true});
  }
  return cases;
}

class PlacedPicture : public testing::TestWithParam<PlacedCase> {};

TEST_P(PlacedPicture, SitsWhereTheDensityAndPlacementPutIt) {
  const auto& c = GetParam();
  testing_support::TempDir tmp;
  const Page page = printGolden(tmp, "stream-" + c.name);
  EXPECT_EQ(page.dpiX(), c.dpiX);
  const InkBox box = inkBox(page);
  if (c.inverted) {
    EXPECT_GT(box.left, c.lead);
    EXPECT_LE(box.left, c.lead + 2);
    EXPECT_LT(box.right, c.lead + c.width - 1);
    EXPECT_GE(box.right, c.lead + c.width - 3);
  } else {
    EXPECT_EQ(box.left, c.lead);
    EXPECT_EQ(box.width(), c.width);
  }
  EXPECT_GT(box.height(), 0);
}

INSTANTIATE_TEST_SUITE_P(Golden, PlacedPicture, testing::ValuesIn(placedCases()),
                         [](const auto& p) { return p.param.name; });

}  // namespace
