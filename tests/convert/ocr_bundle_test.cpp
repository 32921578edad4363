// --ocr and bundles, checked by tools no one here wrote: pages of a known text set in a
// real font by ImageMagick read back to at least 99 % of their characters, the text
// layer of the searchable PDF read by pdftotext, the images by pdfimages, the
// multi-page TIFF by tiffinfo and tiffsplit.
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "convert_fixture.h"
#include "formats/g4/g4_strip.h"
#include "formats/pdf/document_pdf.h"
#include "formats/writers.h"

namespace convert_test {
namespace {

const char* const knownText =
    "Scanned pages of an old manual, read again by a machine.\n"
    "Every line here is set in a real font at twelve points,\n"
    "three hundred dots to the inch, as a flatbed scanner sees it.\n"
    "Numbers too: 1264 by 1242 pixels, 44 pages, 7 chapters.\n"
    "The quick brown fox jumps over the lazy dog; pack my box\n"
    "with five dozen liquor jugs, and sphinx of black quartz,\n"
    "judge my vow.";

// A page of the known text: `font` at 12 points, 300 dots an inch, A4 wide; `finish`
// the last ImageMagick options (a threshold, or none for anti-aliased grey).
std::string makePage(const std::string& file, const std::string& font, const std::string& finish,
                     int dpi = 300) {
  std::ostringstream c;
  c << "convert -density " << dpi << " -units PixelsPerInch -size " << 2480 * dpi / 300 << "x"
    << 1000 * dpi / 300 << " xc:white -font " << font << " -pointsize 12 -fill black -annotate +"
    << 150 * dpi / 300 << "+" << 200 * dpi / 300 << " \"$(cat text.txt)\" " << finish << " " << file;
  return c.str();
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// The share of the expected characters read right: 1 - edit distance / length.
double characterAccuracy(const std::string& expected, const std::string& actual) {
  std::vector<std::size_t> previous(actual.size() + 1), current(actual.size() + 1);
  for (std::size_t j = 0; j <= actual.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= expected.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= actual.size(); ++j)
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                             previous[j - 1] + (expected[i - 1] == actual[j - 1] ? 0 : 1)});
    std::swap(previous, current);
  }
  return 1.0 - static_cast<double>(previous[actual.size()]) / static_cast<double>(expected.size());
}

class OcrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(testing_support::buildDir() / "tessaron-convert-ocr"))
      GTEST_SKIP() << "the OCR converter is not built (libtesseract-dev is not installed)";
    for (const char* tool :
         {"convert", "pdftotext", "pdfimages", "pdfinfo", "tiffinfo", "tiffsplit", "pnmtotiff"})
      if (!havePeer(tool)) GTEST_SKIP() << tool << " is not installed";
    writeFile(dir.path() / "text.txt",
              std::vector<uint8_t>(knownText, knownText + std::string(knownText).size()));
  }
  void run(const std::string& command) {
    const Outcome o = shell(dir.path(), command);
    ASSERT_EQ(o.status, 0) << command << "\n" << o.err;
  }
  std::string output(const std::string& command) {
    const Outcome o = shell(dir.path(), command);
    EXPECT_EQ(o.status, 0) << command << "\n" << o.err;
    return o.out;
  }
  testing_support::TempDir dir;
};

// ---- the text of clean pages ----

struct PageCase {
  const char* label;
  const char* font;
  const char* finish;  // ImageMagick's last options
  int dpi;
};

class KnownText : public OcrTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(KnownText, IsReadAndSearchable) {
  const PageCase& c = GetParam();
  run(makePage("page.png", c.font, c.finish, c.dpi));
  run("$C page.png out.txt");
  const std::string text = output("cat out.txt");
  EXPECT_EQ(text.back(), '\f') << "a page's text ends with a form feed, as Tesseract's";
  const double accuracy = characterAccuracy(joined(wordsOf(knownText)), joined(wordsOf(text)));
  EXPECT_GE(accuracy, 0.99) << text;

  // The searchable PDF: the same words in its text layer, the page a 1-bit G4 image at
  // the page's own resolution.
  run("$C --ocr page.png out.pdf");
  EXPECT_EQ(joined(wordsOf(output("pdftotext out.pdf -"))), joined(wordsOf(text)));
  const std::string images = output("pdfimages -list out.pdf");
  std::ostringstream row;
  row << "gray    1   1  ccitt  no        10  0   " << c.dpi << "   " << c.dpi;
  EXPECT_NE(images.find(row.str()), std::string::npos) << images;
  // The sheet is the page at its resolution.
  const std::string info = output("pdfinfo out.pdf");
  double width = 0, height = 0;
  const std::size_t at = info.find("Page size:");
  ASSERT_NE(at, std::string::npos) << info;
  ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height), 2) << info;
  EXPECT_NEAR(width, (2480 * c.dpi / 300) * 72.0 / c.dpi, 0.01);
  EXPECT_NEAR(height, (1000 * c.dpi / 300) * 72.0 / c.dpi, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, KnownText,
    ::testing::Values(PageCase{"serifLineArt", "DejaVu-Serif", "-threshold 50% -type bilevel", 300},
                      PageCase{"sansLineArt", "DejaVu-Sans", "-threshold 50% -type bilevel", 300},
                      // Anti-aliased: read from the grey picture, the image its threshold.
                      PageCase{"serifGrey", "DejaVu-Serif", "-type grayscale", 300},
                      PageCase{"sansGrey400", "DejaVu-Sans", "-type grayscale", 400}),
    labelOf<PageCase>);

// Two languages at once, the first the page's own: German words with their umlauts and
// sharp s, English beside.
TEST_F(OcrTest, TwoLanguagesReadTheirOwnLetters) {
  const char* mixed =
      "Grüße aus München, sagte der Bär zum Bäcker.\n"
      "Straße, Größe und Übermaß sind deutsche Wörter.\n"
      "The quick brown fox jumps over the lazy dog.";
  writeFile(dir.path() / "text.txt", std::vector<uint8_t>(mixed, mixed + std::string(mixed).size()));
  run(makePage("page.png", "DejaVu-Serif", "-threshold 50% -type bilevel"));
  run("$C --lang deu+eng page.png out.txt");
  const std::string text = output("cat out.txt");
  EXPECT_GE(characterAccuracy(joined(wordsOf(mixed)), joined(wordsOf(text))), 0.99) << text;
  for (const char* word : {"Grüße", "München,", "Straße,", "Übermaß", "Wörter.", "quick"})
    EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
}

// ---- bundles ----

// Three pages of other sizes and resolutions: the fixture's text page (a PBM, which
// says no resolution: 300), noise at 200 dpi in a TIFF, a white strip in a PNG at 150.
void makeThreeInputs(const fs::path& dir) {
  writeFile(dir / "a.pbm", must(formats::encodePbm(textPage())));
  formats::Picture noise = must(formats::cropped(noisePage(), 0, 0, 600, 400));
  writeFile(dir / "noise.pbm", must(formats::encodePbm(noise)));
  formats::Picture white = must(formats::blankLineArt(320, 96));
  white.dpiX = white.dpiY = 150;
  writeFile(dir / "c.png", must(formats::encodePng(white)));
}

TEST_F(OcrTest, BundlePdfHoldsThePagesInOrder) {
  makeThreeInputs(dir.path());
  run("pnmtotiff -xresolution 200 -yresolution 200 noise.pbm > b.tif");
  run("$C a.pbm b.tif c.png all.pdf");
  EXPECT_NE(output("pdfinfo all.pdf").find("Pages:           3"), std::string::npos);
  const std::string images = output("pdfimages -list all.pdf");
  for (const char* row :
       {"   1     0 image    1264  1242  gray    1   1  ccitt  no         5  0   300   300",
        "   2     1 image     600   400  gray    1   1  ccitt  no         8  0   200   200",
        "   3     2 image     320    96  gray    1   1  ccitt  no        11  0   150   150"})
    EXPECT_NE(images.find(row), std::string::npos) << row << "\n" << images;
  // The images decoded by poppler are the pages.
  run("pdfimages -png all.pdf img");
  EXPECT_EQ(difference(readPicture(dir.path() / "a.pbm"), readPicture(dir.path() / "img-000.png")), "");
  EXPECT_EQ(difference(readPicture(dir.path() / "noise.pbm"), readPicture(dir.path() / "img-001.png")), "");
  EXPECT_EQ(difference(readPicture(dir.path() / "c.png"), readPicture(dir.path() / "img-002.png")), "");
  EXPECT_EQ(output("pdftotext all.pdf - | tr -d ' \\n\\f'"), "") << "no text layer without --ocr";
}

// G4 TIFF pages go into the PDF file as they are coded, or made again where their
// layout is not the image's (ink as 0, bits in the other order), and read back the same.
TEST_F(OcrTest, BundlePdfTakesG4PagesOfEveryLayout) {
  makeThreeInputs(dir.path());
  run("pnmtotiff -g4 -xresolution 200 -yresolution 200 noise.pbm > white0.tif && "
      "pnmtotiff -g4 -minisblack noise.pbm > black0.tif && pnmtotiff -g4 -lsb2msb noise.pbm > lsb.tif && "
      "pnmtotiff -g4 a.pbm > text.tif");
  run("$C text.tif white0.tif black0.tif lsb.tif all.pdf");
  const std::string images = output("pdfimages -list all.pdf");
  EXPECT_NE(images.find("   2     1 image     600   400  gray    1   1  ccitt  no         8  0   200   200"),
            std::string::npos)
      << images;
  run("pdfimages -png all.pdf img && tifftopnm lsb.tif > lsb.pbm");
  EXPECT_EQ(difference(readPicture(dir.path() / "a.pbm"), readPicture(dir.path() / "img-000.png")), "");
  for (const char* image : {"img-001.png", "img-002.png"})
    EXPECT_EQ(difference(readPicture(dir.path() / "noise.pbm"), readPicture(dir.path() / image)), "")
        << image;
  // netpbm's reversed bit order is its own: the page is what libtiff reads of it.
  EXPECT_EQ(difference(readPicture(dir.path() / "lsb.pbm"), readPicture(dir.path() / "img-003.png")), "");
}

TEST_F(OcrTest, BundleTiffHoldsThePagesInOrder) {
  makeThreeInputs(dir.path());
  run("pnmtotiff -xresolution 200 -yresolution 200 noise.pbm > b.tif");
  run("$C a.pbm b.tif c.png all.tif");
  const std::string info = output("tiffinfo all.tif");
  std::size_t pages = 0;
  for (std::size_t at = 0; (at = info.find("Compression Scheme: CCITT Group 4", at)) != std::string::npos;
       ++at)
    ++pages;
  EXPECT_EQ(pages, 3u) << info;
  EXPECT_NE(info.find("Resolution: 200, 200 pixels/inch"), std::string::npos) << info;
  EXPECT_NE(info.find("Resolution: 150.0"), std::string::npos) << info;
  run("tiffsplit all.tif part");
  EXPECT_EQ(difference(readPicture(dir.path() / "a.pbm"), readPicture(dir.path() / "partaaa.tif")), "");
  EXPECT_EQ(difference(readPicture(dir.path() / "noise.pbm"), readPicture(dir.path() / "partaab.tif")), "");
  EXPECT_EQ(difference(readPicture(dir.path() / "c.png"), readPicture(dir.path() / "partaac.tif")), "");
}

// A searchable bundle: every page's words in its own page of the PDF, in order, as the
// text bundle has them.
TEST_F(OcrTest, SearchableBundleHasEachPagesText) {
  run(makePage("one.png", "DejaVu-Serif", "-threshold 50% -type bilevel"));
  run("sed 's/manual/notebook/' text.txt > text2.txt && mv text2.txt text.txt");
  run(makePage("two.png", "DejaVu-Sans", "-type grayscale"));
  run("$C -j 2 --ocr one.png two.png both.pdf && $C one.png two.png both.txt && $C one.png two.png "
      "both.hocr");
  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    const std::string pdfText =
        output("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " both.pdf -");
    const std::string text = output("awk -v RS='\\f' 'NR == " + std::to_string(page) + "' both.txt");
    EXPECT_EQ(joined(wordsOf(pdfText)), joined(wordsOf(text)));
    EXPECT_NE(text.find(page == 1 ? "manual" : "notebook"), std::string::npos) << text;
  }
  const std::string hocr = output("cat both.hocr");
  EXPECT_NE(hocr.find("id='page_1'"), std::string::npos);
  EXPECT_NE(hocr.find("id='page_2'"), std::string::npos);
  EXPECT_NE(hocr.find("notebook"), std::string::npos);
}

// ---- the text layer itself ----

// Words of any script come out of the PDF file as they went in (UTF-16 codes, surrogate
// pairs beyond the first plane); a broken UTF-8 sequence becomes U+FFFD.
TEST(TextLayer, GivesBackTheWordsInAnyScript) {
  if (!havePeer("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  testing_support::TempDir dir;
  formats::DocumentPage page;
  const formats::Picture white = must(formats::blankLineArt(1200, 300));
  page.width = white.width;
  page.height = white.height;
  page.g4 = must(formats::encodeG4Strip(white));
  auto line = [](int top, std::vector<std::string> words) {
    formats::TextLine l;
    l.box = {100, top, 1100, top + 50};
    l.baseline = top + 40;
    int x = 100;
    for (std::string& w : words) {
      l.words.push_back({{x, top, x + 200, top + 50}, std::move(w)});
      x += 250;
    }
    return l;
  };
  page.lines.push_back(line(50, {"Grüße", "naïve", "Ωμέγα", "日本語"}));
  page.lines.push_back(line(150, {"clef\xF0\x9D\x84\x9E", "bro\xC3ken"}));
  const std::string pdf = formats::documentPdfBytes({page}, {});
  writeFile(dir.path() / "words.pdf", std::vector<uint8_t>(pdf.begin(), pdf.end()));
  const Outcome text = shell(dir.path(), "pdftotext -enc UTF-8 words.pdf -");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(joined(wordsOf(text.out)), "Grüße naïve Ωμέγα 日本語 clef\xF0\x9D\x84\x9E bro\xEF\xBF\xBDken");
}

// ---- the command line ----

struct OcrCommandCase {
  const char* label;
  const char* setup;
  const char* arguments;
  int status;
  const char* errHas;  // empty: nothing said
  const char* check;
};

class OcrCommands : public OcrTest, public ::testing::WithParamInterface<OcrCommandCase> {};

TEST_P(OcrCommands, ExitAndSay) {
  const OcrCommandCase& c = GetParam();
  run(makePage("page.png", "DejaVu-Serif", "-threshold 50% -type bilevel"));
  writeFile(dir.path() / "noise.pbm", must(formats::encodePbm(noisePage())));
  run(c.setup);
  const Outcome o = shell(dir.path(), std::string("$C ") + c.arguments);
  EXPECT_EQ(o.status, c.status) << o.err;
  if (*c.errHas)
    EXPECT_NE(o.err.find(c.errHas), std::string::npos) << o.err;
  else
    EXPECT_EQ(o.err, "");
  const Outcome check = shell(dir.path(), c.check);
  EXPECT_EQ(check.status, 0) << c.check << "\n" << check.out << check.err;
  EXPECT_EQ(shell(dir.path(), "find . -name '.*.*' -type f").out, "") << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, OcrCommands,
    ::testing::Values(
        OcrCommandCase{"missingLanguage", "", "--lang eng+qqq page.png out.txt", 1,
                       "page.png: the OCR language 'qqq' is not installed", "test ! -e out.txt"},
        OcrCommandCase{"missingLanguagePackage", "", "--lang chi_qqq page.png out.txt", 1,
                       "(Debian package tesseract-ocr-chi-qqq)", "test ! -e out.txt"},
        OcrCommandCase{"languageThatIsAPath", "", "--lang eng+../x page.png out.txt", 2,
                       "'eng+../x' is not a list of languages such as eng or eng+deu", "test ! -e out.txt"},
        OcrCommandCase{"emptyLanguage", "", "--lang eng+ page.png out.txt", 2, "is not a list of languages",
                       "true"},
        OcrCommandCase{"ocrIntoAPicture", "", "--ocr page.png out.png", 2,
                       "--ocr writes the text as .txt, .hocr or a searchable .pdf, not .png",
                       "test ! -e out.png"},
        OcrCommandCase{"textFolderBatch", "mkdir out", "-j 2 -d out --format txt page.png noise.pbm", 0, "",
                       "grep -q 'quick brown fox' out/page.txt && test -e out/noise.txt"},
        OcrCommandCase{"hocrOfAPage", "", "page.png out.hocr", 0, "",
                       "grep -q \"class='ocrx_word'\" out.hocr && grep -q 'quartz' out.hocr"},
        OcrCommandCase{"searchablePdfFolder", "mkdir out", "--ocr -d out --format pdf page.png", 0, "",
                       "pdftotext out/page.pdf - | grep -q 'sphinx of black quartz'"},
        OcrCommandCase{"bundleToStandardOutput", "", "--bundle --format pdf page.png noise.pbm - > all.pdf",
                       0, "", "pdfinfo all.pdf | grep -q 'Pages:           2'"},
        OcrCommandCase{"bundleOfOne", "", "--bundle page.png one.tif", 0, "",
                       "tiffinfo one.tif | grep -q 'CCITT Group 4'"},
        OcrCommandCase{"bundleIntoAPicture", "", "--bundle page.png noise.pbm all.png", 2,
                       "--bundle makes one .pdf, .tif, .txt or .hocr file, not .png", "test ! -e all.png"},
        OcrCommandCase{"bundleIntoAFolder", "mkdir out", "--bundle -d out --format pdf page.png noise.pbm", 2,
                       "--bundle writes one file", "test -z \"$(ls out)\""},
        OcrCommandCase{"ocrOfATiffBundle", "", "--ocr page.png noise.pbm all.tif", 2,
                       "--ocr writes the text as .txt, .hocr or a searchable .pdf, not .tif",
                       "test ! -e all.tif"},
        OcrCommandCase{"brokenInputInABundle", "printf 'P4\\n9 9\\n' > broken.pbm",
                       "page.png broken.pbm all.pdf", 1, "broken.pbm: ", "test ! -e all.pdf"},
        OcrCommandCase{"missingInputInABundle", "", "page.png gone.pbm all.tif", 1,
                       "gone.pbm: ", "test ! -e all.tif"},
        OcrCommandCase{"bundleKeepsAnExistingFile", "echo old > all.pdf", "page.png noise.pbm all.pdf", 1,
                       "all.pdf exists (--force replaces it)", "test \"$(cat all.pdf)\" = old"},
        OcrCommandCase{"bundleReplacesWithForce", "echo old > all.pdf", "--force page.png noise.pbm all.pdf",
                       0, "", "pdfinfo all.pdf | grep -q 'Pages:           2'"},
        OcrCommandCase{"ocrProgramMissing", "cp \"$C\" ./alone",
                       "--help > /dev/null; ./alone --ocr page.png out.txt", 1,
                       "--ocr needs the OCR converter", "test ! -e out.txt"}),
    labelOf<OcrCommandCase>);

}  // namespace
}  // namespace convert_test
