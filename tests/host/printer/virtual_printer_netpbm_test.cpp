// Streams that netpbm's pbmtoepson and pbmtolj make from a PBM file must come out of
// the virtual printer as exactly that picture, at the resolution the stream asks for.
#include <gtest/gtest.h>

#include "virtual_printer_fixture.h"

namespace {

using namespace vp_testing;

struct ToolCase {
  const char* name;
  const char* command;  // netpbm command line before the file name
  int dpiX, dpiY;
};

class NetpbmStreams : public testing::TestWithParam<ToolCase> {};

TEST_P(NetpbmStreams, ReproduceThePicture) {
  const auto& c = GetParam();
  const std::string tool = std::string(c.command).substr(0, std::string(c.command).find(' '));
  if (!haveCommand(tool)) GTEST_SKIP() << tool << " is not installed";
  testing_support::TempDir tmp;
  const Picture pic = testPicture(203, 77);
  writePbm(tmp.path() / "in.pbm", pic);
  const Bytes stream = commandOutput(std::string(c.command) + " " + (tmp.path() / "in.pbm").string());
  ASSERT_FALSE(stream.empty());
  {
    host::VirtualPrinter printer(tmp.path() / "out", paper("letter"));
    feed(printer, stream);
    EXPECT_TRUE(printer.finish());
  }
  ASSERT_TRUE(fs::exists(tmp.path() / "out" / "job-0001-page-001.png"));
  EXPECT_FALSE(fs::exists(tmp.path() / "out" / "job-0001-page-002.png"));
  EXPECT_EQ(readFile(tmp.path() / "out" / "job-0001.raw"), stream);
  const Page page = readPage(tmp.path() / "out" / "job-0001-page-001.png");
  EXPECT_EQ(page.dpiX(), c.dpiX);
  EXPECT_EQ(page.dpiY(), c.dpiY);
  // Letter paper at the printer's resolution.
  EXPECT_EQ(page.png.frame.width, (85 * c.dpiX + 5) / 10);
  EXPECT_EQ(page.png.frame.height, 11 * c.dpiY);
  EXPECT_EQ(page.png.bitDepth, 1);
  EXPECT_EQ(differences(page, pic), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, NetpbmStreams,
    testing::Values(ToolCase{"epson9_60", "pbmtoepson -protocol=escp9 -dpi=60", 60, 72},
                    ToolCase{"epson9_72", "pbmtoepson -protocol=escp9 -dpi=72", 72, 72},
                    ToolCase{"epson9_80", "pbmtoepson -protocol=escp9 -dpi=80", 80, 72},
                    ToolCase{"epson9_90", "pbmtoepson -protocol=escp9 -dpi=90", 90, 72},
                    ToolCase{"epson9_120", "pbmtoepson -protocol=escp9 -dpi=120", 120, 72},
                    ToolCase{"epson9_144", "pbmtoepson -protocol=escp9 -dpi=144", 144, 72},
                    ToolCase{"epson9_240", "pbmtoepson -protocol=escp9 -dpi=240", 240, 72},
                    ToolCase{"epson9_240_nonadjacent", "pbmtoepson -protocol=escp9 -dpi=240 -nonadjacent", 240, 72},
                    ToolCase{"escp_90", "pbmtoepson -protocol=escp", 90, 72},
                    ToolCase{"escp_240", "pbmtoepson -protocol=escp -dpi=240", 240, 72},
                    ToolCase{"lj_75", "pbmtolj -resolution=75", 75, 75},
                    ToolCase{"lj_100", "pbmtolj -resolution=100", 100, 100},
                    ToolCase{"lj_150", "pbmtolj -resolution=150", 150, 150},
                    ToolCase{"lj_300", "pbmtolj -resolution=300", 300, 300},
                    ToolCase{"lj_150_packbits", "pbmtolj -resolution=150 -packbits", 150, 150},
                    ToolCase{"lj_300_delta", "pbmtolj -resolution=300 -delta", 300, 300},
                    ToolCase{"lj_100_packbits_delta", "pbmtolj -resolution=100 -packbits -delta", 100, 100}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
