// Whole driver streams for a small picture, kept as golden byte files under
// tests/golden/print/ (the virtual printer's tests render the same files). A missing
// golden is written and the test fails; a mismatch writes NAME-actual.bin beside it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "print/dot_matrix.h"
#include "print/laserjet.h"
#include "print/print_fixture.h"
#include "support/test_support.h"

namespace tess {
namespace {

using testing_print::PrintFixture;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Compares the whole stream with its golden byte for byte. Once a missing golden has been written,
// the next run compares against it and passes if the driver sends the same bytes, so look at a new
// golden before keeping it.
testing::AssertionResult matchesGoldenStream(const Bytes& stream, const std::string& name) {
  const fs::path golden = testing_support::sourceDir() / "tests" / "golden" / "print" / (name + ".bin");
  // Binary mode matters: driver streams hold bytes such as 0Ah, which text mode would alter on
  // Windows. The temporary stream closes at the end of its statement, so the file is complete when
  // the lambda returns.
  auto write = [&](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()),
                                             static_cast<std::streamsize>(stream.size()));
  };
  if (!fs::exists(golden)) {
    write(golden);
    return testing::AssertionFailure() << "golden stream written: " << golden;
  }
  std::ifstream in(golden, std::ios::binary);
  // The extra parentheses round the first iterator keep this line from being parsed as a function
  // declaration. istreambuf_iterator reads raw bytes and skips no white space.
  const Bytes expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (expected == stream) return testing::AssertionSuccess();
  fs::path actual = golden;
  actual.replace_filename(name + "-actual.bin");
  write(actual);
  return testing::AssertionFailure() << name << ": stream differs (" << stream.size() << " bytes, golden "
                                     << expected.size() << "), see " << actual;
}

enum class Printer { nine, twentyFour, laser };

// One set of job settings; rotate and invert are 0 or 1 and go into the job unchanged.
struct Options {
  const char* name;
  int16_t rotate, invert, alignment;
};
constexpr Options optionSets[] = {
    {"left", 0, 0, alignLeft},
    {"rotated-centre", 1, 0, alignCentre},
    {"inverted-right", 0, 1, alignRight},
};

struct StreamCase {
  Printer printer;
  int16_t density;
  Options options;
};

// Serves as both the test's name and part of the golden's file name, so a change here leaves the
// existing goldens unmatched. gtest takes only letters, digits and underscores, hence the replaced
// hyphens: nine pins, density 5 and "rotated-centre" give epson9_d5_rotated_centre.
std::string caseName(const StreamCase& c) {
  const char* printer = c.printer == Printer::nine ? "epson9" : c.printer == Printer::twentyFour ? "epson24" : "laserjet";
  std::string options = c.options.name;
  for (auto& ch : options)
    if (ch == '-') ch = '_';
  return std::string(printer) + "_d" + std::to_string(c.density) + "_" + options;
}

// Each option set runs at every density listed for each printer: 3 x (11 + 8 + 5) = 72 streams.
std::vector<StreamCase> allCases() {
  std::vector<StreamCase> cases;
  for (const auto& o : optionSets) {
    for (int16_t d = 1; d <= 11; ++d) cases.push_back({Printer::nine, d, o});
    for (int16_t d = 1; d <= 8; ++d) cases.push_back({Printer::twentyFour, d, o});
    for (int16_t d = 1; d <= 5; ++d) cases.push_back({Printer::laser, d, o});
  }
  return cases;
}

// The job comes by value, so setting the pins leaves the caller's copy alone. The laser driver
// gets the job without a pin setting.
int16_t run(PrintFixture& f, Printer printer, PrintJob job) {
  if (printer == Printer::laser) return printLaserJet(*f.ed, job);
  job.pins = printer == Printer::twentyFour ? pins24 : pins9;
  return printDotMatrix(*f.ed, job);
}

class DriverStreams : public testing::TestWithParam<StreamCase> {};

// A 32 x 30 picture that shows any turn or flip: a frame, a block in its top-left
// corner and a diagonal. It starts at page row 410, so it crosses into the second bank.
TEST_P(DriverStreams, MatchGolden) {
  const auto& c = GetParam();
  PrintFixture f;
  const int left = 24, top = 410;
  f.fillBlack(left, top, 32, 1);
  f.fillBlack(left, top + 29, 32, 1);
  f.fillBlack(left, top, 1, 30);
  f.fillBlack(left + 31, top, 1, 30);
  f.fillBlack(left + 2, top + 2, 8, 6);
  // Runs from (2, 1) to (29, 28) inside the frame, partly through the block.
  for (int i = 0; i < 28; ++i) f.setBlack(left + 2 + i, top + 1 + i);
  PrintJob job = f.job(left / 8, top, 32, 30);
  job.density = c.density;
  job.rotate = c.options.rotate;
  job.invert = c.options.invert;
  job.alignment = c.options.alignment;
  // Fatal on purpose: a job that ended early must not leave its partial stream as a new golden.
  ASSERT_EQ(run(f, c.printer, job), -1);
  EXPECT_TRUE(matchesGoldenStream(f.printer->bytes, "stream-" + caseName(c)));
}

INSTANTIATE_TEST_SUITE_P(Printers, DriverStreams, testing::ValuesIn(allCases()),
                         [](const auto& p) { return caseName(p.param); });

struct SquareCase {
  const char* name;
  Printer printer;
  int16_t density;
  int dpi;  // the picture's own resolution
};

class RealSizeSquare : public testing::TestWithParam<SquareCase> {};

// A one-inch black square at the picture's resolution, for the virtual printer to
// measure on paper.
TEST_P(RealSizeSquare, MatchGolden) {
  const auto& c = GetParam();
  PrintFixture f;
  f.fillBlack(0, 0, c.dpi, c.dpi);
  // The width is rounded up to whole bytes: 100 becomes 104 and 300 becomes 304, while 200 stays.
  // The added columns are white, as the fixture fills the page with FFh.
  PrintJob job = f.job(0, 0, (c.dpi + 7) / 8 * 8, c.dpi);
  job.density = c.density;
  ASSERT_EQ(run(f, c.printer, job), -1);
  EXPECT_TRUE(matchesGoldenStream(f.printer->bytes, std::string("square-") + c.name));
}

// Each density number must be the one whose resolution equals dpi, or the square is not one inch
// on paper.
INSTANTIATE_TEST_SUITE_P(Densities, RealSizeSquare,
                         testing::Values(SquareCase{"epson9_100dpi", Printer::nine, 5, 100},
                                         SquareCase{"epson9_200dpi", Printer::nine, 9, 200},
                                         SquareCase{"epson9_300dpi", Printer::nine, 11, 300},
                                         SquareCase{"epson24_100dpi", Printer::twentyFour, 3, 100},
                                         SquareCase{"epson24_200dpi", Printer::twentyFour, 6, 200},
                                         SquareCase{"epson24_300dpi", Printer::twentyFour, 7, 300},
                                         SquareCase{"laserjet_200dpi", Printer::laser, 4, 200},
                                         SquareCase{"laserjet_300dpi", Printer::laser, 5, 300}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tess
