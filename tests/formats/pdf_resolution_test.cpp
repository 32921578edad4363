// The PDF sheet at the picture's resolution, and the default with a note where no sheet
// can be measured at it: never a division by a resolution that rounds to nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "formats/must.h"
#include "formats/pdf/pdf_writer.h"
#include "support/test_support.h"

namespace {

using testing_result::must;

struct ResolutionCase {
  const char* label;
  int width, height;
  double dpiX, dpiY;
  const char* mediaBox;  // of the page
  bool noted;
};

class PdfResolution : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(PdfResolution, MakesASheet) {
  const ResolutionCase& c = GetParam();
  formats::Picture p = must(formats::blankLineArt(c.width, c.height));
  p.dpiX = c.dpiX;
  p.dpiY = c.dpiY;
  std::vector<std::string> notes;
  const std::vector<uint8_t> bytes = must(formats::encodePdf({p}, &notes));
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find(std::string("/MediaBox [0 0 ") + c.mediaBox + "]"), std::string::npos)
      << text.substr(0, 300);
  ASSERT_EQ(notes.size(), c.noted ? 1u : 0u);
  if (c.noted) {
    EXPECT_EQ(notes[0].rfind("page 1: no sheet at ", 0), 0u) << notes[0];
    EXPECT_NE(notes[0].find("; made at 300 dpi"), std::string::npos) << notes[0];
  }
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Resolutions, PdfResolution,
    ::testing::Values(ResolutionCase{"theScanners", 1264, 1242, 300, 300, "303.36 298.08", false},
                      ResolutionCase{"notTold", 1264, 1242, 0, 0, "303.36 298.08", false},
                      ResolutionCase{"roundedAsThePrinter", 72, 72, 72.4, 71.6, "72.00 72.00", false},
                      ResolutionCase{"halfADotAnInch", 1, 1, 0.5, 0.5, "72.00 72.00", false},
                      ResolutionCase{"onePixelAMetre", 1264, 1242, 0.0254, 0.0254, "303.36 298.08", true},
                      ResolutionCase{"underHalfOnOneSide", 1264, 1242, 300, 0.3, "303.36 298.08", true},
                      ResolutionCase{"negative", 8, 8, -5, -5, "1.92 1.92", false},
                      ResolutionCase{"notANumber", 8, 8, nan, nan, "1.92 1.92", false},
                      ResolutionCase{"endless", 8, 8, inf, inf, "1.92 1.92", true},
                      ResolutionCase{"tooFineForASheet", 1, 1, 20000, 20000, "0.24 0.24", true},
                      ResolutionCase{"farTooFine", 8, 8, 1e300, 1e300, "1.92 1.92", true}),
    testing_support::labelOf<ResolutionCase>);

}  // namespace
