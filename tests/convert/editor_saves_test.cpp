// The editor's own saves of a page (and of sub-images) read back by the converter's
// readers equal the page.
#include <tiffio.h>

#include <memory>

#include "convert_fixture.h"
#include "display/state.h"
#include "formats/page_memory.h"
#include "formats/readers.h"
#include "formats/writers.h"

namespace convert_test {
namespace {

struct SaveCase {
  const char* label;
  formats::OutputFormat format;
  uint16_t adapter;
  int width, height;
};

class EditorSaves : public ::testing::TestWithParam<SaveCase> {};

TEST_P(EditorSaves, ReadBackEqualThePage) {
  const SaveCase& c = GetParam();
  for (const NamedPage& named : threePages) {
    SCOPED_TRACE(named.name);
    const formats::Picture full = named.make();
    const formats::Picture page = must(formats::cropped(full, 0, 0, c.width, c.height));
    formats::WriteSettings settings;
    settings.adapter = c.adapter;
    settings.pageTag = 77;
    const std::vector<formats::Picture> back = must(formats::readPictures(must(formats::encodeEditorFormat(c.format, page, settings))));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_FALSE(back[0].isGrey()) << "the editor's files are line art as they are read";
    EXPECT_EQ(difference(page, back[0]), "");
    if (c.format == formats::OutputFormat::tif) {
      EXPECT_EQ(back[0].pageTag, 77u);
    }
  }
}

using formats::OutputFormat;
INSTANTIATE_TEST_SUITE_P(
    Formats, EditorSaves,
    ::testing::Values(SaveCase{"tifPage", OutputFormat::tif, tess::adapterVga, 1264, 1242},
                      SaveCase{"tifOneRow", OutputFormat::tif, tess::adapterVga, 64, 1},
                      SaveCase{"cutPage", OutputFormat::cut, tess::adapterVga, 1264, 1242},
                      SaveCase{"cutSubImage", OutputFormat::cut, tess::adapterVga, 136, 40},
                      SaveCase{"imgPage", OutputFormat::img, tess::adapterVga, 1264, 1242},
                      SaveCase{"pcxVga", OutputFormat::pcx, tess::adapterVga, 1264, 1242},
                      SaveCase{"pcxEga", OutputFormat::pcx, tess::adapterEga, 1264, 1242},
                      SaveCase{"pcxCga", OutputFormat::pcx, tess::adapterCga, 1264, 1242},
                      SaveCase{"pcxHercules", OutputFormat::pcx, tess::adapterHercules, 640, 348},
                      SaveCase{"ocrPage", OutputFormat::ocr, tess::adapterVga, 1264, 1242},
                      SaveCase{"mspPage", OutputFormat::msp, tess::adapterVga, 1264, 1242},
                      SaveCase{"mspSubImage", OutputFormat::msp, tess::adapterVga, 8, 3}),
    labelOf<SaveCase>);

// A width that is no whole number of bytes is filled out with white, as the editor's
// rows are whole bytes.
TEST(EditorSaves, OddWidthIsFilledOutWithWhite) {
  const formats::Picture page = must(formats::cropped(noisePage(), 3, 5, 13, 7));
  const formats::Picture back =
      must(formats::readPictures(must(formats::encodeEditorFormat(OutputFormat::tif, page, {})))).front();
  ASSERT_EQ(back.width, 16);
  EXPECT_EQ(difference(page, must(formats::cropped(back, 0, 0, 13, 7))), "");
  for (int y = 0; y < 7; ++y)
    for (int x = 13; x < 16; ++x) EXPECT_TRUE(back.white(x, y));
}

// The bytes are the editor's: the writer sees the page in the editor's bank layout.
TEST(EditorSaves, PageLayoutIsTheEditors) {
  const formats::Picture page = noisePage();
  auto memory = std::make_unique<pc::Memory>();
  const tess::PageRect rect = must(formats::placeOnPage(*memory, page));
  EXPECT_EQ(rect.widthPixels, 1264);
  EXPECT_EQ(rect.rows, 1242);
  // Row 414 starts the second bank.
  EXPECT_EQ(memory->read8(pc::Memory::linear(formats::pageSegment + 0x1000, 0)), page.row(414)[0]);
  EXPECT_EQ(difference(page, must(formats::pictureFromPage(*memory, rect))), "");
}

// A file whose bytes are handed over is made a picture in their own storage; it is the
// picture read from a copy, whatever the rows' offset, padding and polarity.
struct InPlaceCase {
  const char* label;
  std::vector<uint8_t> (*file)();
};

std::vector<uint8_t> oddPbm() { return must(formats::encodePbm(must(formats::cropped(noisePage(), 3, 5, 13, 7)))); }

std::vector<uint8_t> pagePbm() { return must(formats::encodePbm(textPage())); }

// Rows of whole page width less three pixels, past the first bank.
std::vector<uint8_t> nearlyPageWidePbm() { return must(formats::encodePbm(must(formats::cropped(noisePage(), 3, 0, 1261, 415)))); }

std::vector<uint8_t> editorTiff() { return must(formats::encodeEditorFormat(OutputFormat::tif, noisePage(), {})); }

// Min-is-black in two strips, data after a description, as netpbm's pnmtotiff writes.
std::vector<uint8_t> minIsBlackTiff() {
  testing_support::TempDir dir;
  const formats::Picture page = must(formats::cropped(noisePage(), 0, 0, 21, 9));
  const fs::path file = dir.path() / "page.tif";
  TIFF* t = TIFFOpen(file.c_str(), "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 21u);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, 9u);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 5u);
  TIFFSetField(t, TIFFTAG_IMAGEDESCRIPTION, "a page");
  for (int y = 0; y < 9; ++y) TIFFWriteScanline(t, const_cast<uint8_t*>(page.row(y)), static_cast<uint32_t>(y), 0);
  TIFFClose(t);
  return readFile(file);
}

class InPlace : public ::testing::TestWithParam<InPlaceCase> {};

TEST_P(InPlace, ReadsAsACopyDoes) {
  const std::vector<uint8_t> file = GetParam().file();
  const std::vector<formats::Picture> fromCopy = must(formats::readPictures(std::span<const uint8_t>(file)));
  std::vector<uint8_t> handedOver = file;
  const uint8_t* storage = handedOver.data();
  const std::vector<formats::Picture> inPlace = must(formats::readPictures(std::move(handedOver)));
  ASSERT_EQ(fromCopy.size(), 1u);
  ASSERT_EQ(inPlace.size(), 1u);
  EXPECT_EQ(inPlace[0].bits.data(), storage) << "made in the file's storage";
  EXPECT_EQ(difference(fromCopy[0], inPlace[0]), "");
  EXPECT_EQ(inPlace[0].bits.size(), inPlace[0].stride() * static_cast<std::size_t>(inPlace[0].height));
  EXPECT_EQ(inPlace[0].pageTag, fromCopy[0].pageTag);
  EXPECT_EQ(inPlace[0].dpiX, fromCopy[0].dpiX);
  for (int y = 0; y < inPlace[0].height; ++y)
    for (int x = inPlace[0].width; x < static_cast<int>(inPlace[0].stride() * 8); ++x)
      EXPECT_TRUE((inPlace[0].row(y)[x / 8] >> (7 - x % 8)) & 1) << "padding white at " << x << "," << y;
}

// Read into page memory at the page's place, the rows moved into the banks: the page
// the editor's writers see is the picture's.
TEST_P(InPlace, PlacesOnThePageAsThePictureDoes) {
  const std::vector<uint8_t> file = GetParam().file();
  const formats::Picture picture = must(formats::readPictures(std::span<const uint8_t>(file))).front();
  auto memory = std::make_unique<pc::Memory>();
  // What the page memory held before is no part of the page.
  memory->fill(formats::pageStart, 0x5A, formats::pageFileBytes);
  ASSERT_LE(file.size(), formats::pageFileBytes);
  memory->writeBlock(formats::pageStart, file.data(), file.size());
  const auto rows = formats::rawRowsOf(file);
  ASSERT_TRUE(rows);
  const tess::PageRect rect = must(formats::placeFileRows(*memory, *rows, file.size()));
  auto expected = std::make_unique<pc::Memory>();
  const tess::PageRect expectedRect = must(formats::placeOnPage(*expected, picture));
  EXPECT_EQ(rect.widthPixels, expectedRect.widthPixels);
  EXPECT_EQ(rect.rows, expectedRect.rows);
  const formats::Picture placed = must(formats::pictureFromPage(*memory, rect));
  EXPECT_EQ(difference(must(formats::pictureFromPage(*expected, expectedRect)), placed), "");
}

INSTANTIATE_TEST_SUITE_P(Files, InPlace,
                         ::testing::Values(InPlaceCase{"pbmOddWidth", oddPbm}, InPlaceCase{"pbmPage", pagePbm},
                                           InPlaceCase{"pbmNearlyPageWidePastABank", nearlyPageWidePbm},
                                           InPlaceCase{"editorTiff", editorTiff},
                                           InPlaceCase{"minIsBlackTiffInStrips", minIsBlackTiff}),
                         labelOf<InPlaceCase>);

// Files whose rows do not fit the page, or lie past the file's end, are refused.
TEST(PageFiles, RowsOutsideThePageOrFileAreRefused) {
  auto memory = std::make_unique<pc::Memory>();
  formats::RawRows wide;
  wide.width = 1265;
  wide.height = 1;
  const sys::Result<tess::PageRect> tooWide = formats::placeFileRows(*memory, wide, 1000);
  ASSERT_FALSE(tooWide);
  EXPECT_EQ(tooWide.error(), "the picture does not fit the page");
  formats::RawRows past;
  past.width = 64;
  past.height = 10;
  past.offset = 40;
  const sys::Result<tess::PageRect> pastTheEnd = formats::placeFileRows(*memory, past, 100);
  ASSERT_FALSE(pastTheEnd);
  EXPECT_EQ(pastTheEnd.error(), "the picture does not fit the page");
}

}  // namespace
}  // namespace convert_test
