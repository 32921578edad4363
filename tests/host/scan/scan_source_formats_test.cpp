// Every picture the converter reads is a scan source: the editor's older formats and
// today's give the hand scanner the same lines as the PBM of the same page.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "formats/must.h"
#include "formats/writers.h"
#include "host/scan/scan_sources.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::vector<uint8_t>> linesOf(const fs::path& file) {
  const auto made = host::makeScanSource(file.string(), std::nullopt, 1264);
  EXPECT_TRUE(made) << made.error();
  if (!made) return {};
  const std::shared_ptr<pc::ScanSource>& source = *made;
  std::vector<std::vector<uint8_t>> lines;
  std::vector<uint8_t> line;
  while (lines.size() < 5000 && source->nextLine(line)) lines.push_back(line);
  return lines;
}

struct FormatCase {
  const char* label;
  formats::OutputFormat format;
};

class ScanSourceOldFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(ScanSourceOldFormats, GiveThePbmsLines) {
  testing_support::TempDir dir;
  // Text-like rows of ink across a page narrower than the head.
  formats::Picture page = testing_result::must(formats::blankLineArt(640, 300));
  for (int y = 0; y < page.height; ++y)
    for (std::size_t i = 0; i < page.stride(); ++i)
      page.row(y)[i] = static_cast<uint8_t>((y / 7) % 3 == 0 ? (i * 37 + static_cast<std::size_t>(y)) : 0xFF);
  const auto write = [&](const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  write(dir.path() / "page.pbm", testing_result::must(formats::encodePbm(page)));
  const fs::path file = dir.path() / (std::string("page") + formats::extensionOf(GetParam().format));
  const formats::OutputFormat f = GetParam().format;
  write(file, formats::isEditorFormat(f) ? testing_result::must(formats::encodeEditorFormat(f, page, {}))
              : f == formats::OutputFormat::png ? testing_result::must(formats::encodePng(page))
                                                : testing_result::must(formats::encodeG4Tiff({page})));
  const auto expected = linesOf(dir.path() / "page.pbm");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(linesOf(file), expected);
}

using formats::OutputFormat;
INSTANTIATE_TEST_SUITE_P(Formats, ScanSourceOldFormats,
                         testing::Values(FormatCase{"editorTiff", OutputFormat::tif}, FormatCase{"cut", OutputFormat::cut},
                                         FormatCase{"img", OutputFormat::img}, FormatCase{"pcx", OutputFormat::pcx},
                                         FormatCase{"ocr", OutputFormat::ocr}, FormatCase{"msp", OutputFormat::msp},
                                         FormatCase{"g4Tiff", OutputFormat::g4}),
                         [](const auto& c) { return std::string(c.param.label); });

}  // namespace
