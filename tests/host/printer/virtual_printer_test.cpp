#include "host/printer/virtual_printer.h"

#include <gtest/gtest.h>

#include <regex>

#include "virtual_printer_fixture.h"

namespace {

using namespace vp_testing;

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// One 9-pin band of `columns` full columns at 60 DPI, then CR LF at 8/72 inch.
Bytes escpBand(int columns) {
  Bytes b = {0x1B, 'A', 8, 0x1B, '*', 0, static_cast<uint8_t>(columns), 0};
  b.insert(b.end(), static_cast<std::size_t>(columns), 0xFF);
  b.insert(b.end(), {0x0D, 0x0A});
  return b;
}

// One PCL page: a reset, then `rows` raster rows of one black byte at 75 DPI.
Bytes pclRows(int rows) {
  std::string s = "\x1B*t75R\x1B*r0A";
  for (int i = 0; i < rows; ++i) s += std::string("\x1B*b1W") + '\xFF';
  s += "\x1B*rB";
  return Bytes(s.begin(), s.end());
}

const Bytes formFeed = {0x0C};
const Bytes escpReset = {0x1B, '@'};
const Bytes pclReset = {0x1B, 'E'};

struct EjectCase {
  const char* name;
  Bytes stream;
  int pages;
};

class Ejects : public testing::TestWithParam<EjectCase> {};

TEST_P(Ejects, PagesComeOutWhenTheyShould) {
  testing_support::TempDir tmp;
  std::vector<std::string> events;
  {
    host::VirtualPrinter printer(tmp.path(), paper("letter"),
                                 [&](std::string_view k, std::string_view t) { events.push_back(std::string(k) + " " + std::string(t)); });
    feed(printer, GetParam().stream);
    EXPECT_TRUE(printer.finish());
  }
  int pages = 0;
  while (fs::exists(tmp.path() / ("job-0001-page-00" + std::to_string(pages + 1) + ".png"))) ++pages;
  EXPECT_EQ(pages, GetParam().pages);
  EXPECT_EQ(fs::exists(tmp.path() / "job-0001.pdf"), pages > 0);
  ASSERT_EQ(events.size(), 1u);  // one printer event for the job
  EXPECT_EQ(events[0].rfind("printer job-0001: " + std::to_string(pages) + " page", 0), 0u) << events[0];
}

INSTANTIATE_TEST_SUITE_P(
    Streams, Ejects,
    testing::Values(EjectCase{"EndOfJob", escpBand(10), 1},
                    EjectCase{"FormFeedsBetween", concat({escpBand(10), formFeed, escpBand(10), formFeed}), 2},
                    EjectCase{"FormFeedOnBlankSheet", concat({formFeed, formFeed}), 2},
                    EjectCase{"EscpResetEjectsMarkedPageOnly", concat({escpReset, escpBand(10), escpReset, escpReset}), 1},
                    EjectCase{"PclResetEjects", concat({pclReset, pclRows(5), pclReset, pclRows(5), pclReset}), 2},
                    // 100 bands of 8/72 inch: 11 inch pages hold 99 of them.
                    EjectCase{"PageLength", [] {
                                Bytes b;
                                for (int i = 0; i < 100; ++i) b = concat({b, escpBand(4)});
                                return b;
                              }(),
                              2},
                    EjectCase{"PclPageLength", concat({pclReset, pclRows(11 * 75 + 1)}), 2},
                    // A skip of 66 inches ejects its page; the blank pages it passes over
                    // are not fed out.
                    EjectCase{"PclSkipOverPages", concat({pclReset, pclRows(1), [] {
                                std::string s = "\x1B*b4950Y";
                                return Bytes(s.begin(), s.end());
                              }(), pclRows(1), pclReset}),
                              2},
                    EjectCase{"NothingPrinted", Bytes{0x0D, 0x0A, 0x1B, '@'}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(VirtualPrinter, PauseInTheDataEndsTheJob) {
  testing_support::TempDir tmp;
  const Bytes first = escpBand(20), second = concat({pclReset, pclRows(3), pclReset});
  host::VirtualPrinter printer(tmp.path(), paper("a4"), {}, 1000);
  uint64_t t = feed(printer, first);
  printer.idle(t + 500);  // not long enough
  EXPECT_FALSE(fs::exists(tmp.path() / "job-0001.pdf"));
  printer.idle(t + 2000);
  EXPECT_TRUE(fs::exists(tmp.path() / "job-0001.pdf"));
  feed(printer, second, t + 5000);
  EXPECT_TRUE(printer.finish());
  EXPECT_EQ(readFile(tmp.path() / "job-0001.raw"), first);
  EXPECT_EQ(readFile(tmp.path() / "job-0002.raw"), second);
  EXPECT_TRUE(fs::exists(tmp.path() / "job-0002-page-001.png"));
  // A4 at 72 DPI down, 60 across.
  const Page page = readPage(tmp.path() / "job-0001-page-001.png");
  EXPECT_EQ(page.png.frame.width, 496);
  EXPECT_EQ(page.png.frame.height, 842);
}

TEST(VirtualPrinter, JobNumbersContinueAfterTheFolder) {
  testing_support::TempDir tmp;
  std::ofstream(tmp.path() / "job-0007.raw") << "x";
  host::VirtualPrinter printer(tmp.path(), paper("letter"));
  feed(printer, escpBand(3));
  EXPECT_TRUE(printer.finish());
  EXPECT_TRUE(fs::exists(tmp.path() / "job-0008.raw"));
  EXPECT_EQ(readFile(tmp.path() / "job-0007.raw"), (Bytes{'x'}));
}

// Only the printer's own file names count; a name that is not one, or whose number is
// too big to count on from, is left alone and does not stop the printer.
struct JobNameCase {
  const char* label;
  const char* present;
  const char* next;
};
class JobNumbers : public testing::TestWithParam<JobNameCase> {};

TEST_P(JobNumbers, NextJobAfterTheFolder) {
  testing_support::TempDir tmp;
  std::ofstream(tmp.path() / GetParam().present) << "x";
  host::VirtualPrinter printer(tmp.path(), paper("letter"));
  feed(printer, escpBand(3));
  EXPECT_TRUE(printer.finish());
  EXPECT_TRUE(fs::exists(tmp.path() / GetParam().next)) << GetParam().next;
}

INSTANTIATE_TEST_SUITE_P(
    Names, JobNumbers,
    testing::Values(JobNameCase{"Pdf", "job-0009.pdf", "job-0010.raw"},
                    JobNameCase{"PagePicture", "job-0012-page-003.png", "job-0013.raw"},
                    JobNameCase{"FiveDigits", "job-12345.raw", "job-12346.raw"},
                    JobNameCase{"ThreeDigits", "job-007.raw", "job-0001.raw"},
                    JobNameCase{"OtherExtension", "job-0042.txt", "job-0001.raw"},
                    JobNameCase{"PageWithoutNumber", "job-0005-page-.png", "job-0001.raw"},
                    JobNameCase{"NumberBeyondInt", "job-99999999999.raw", "job-0001.raw"}),
    testing_support::labelOf<JobNameCase>);

TEST(VirtualPrinter, BandAcrossThePerforationContinuesOnTheNextPage) {
  if (!haveCommand("pbmtoepson")) GTEST_SKIP() << "pbmtoepson is not installed";
  testing_support::TempDir tmp;
  // A4 at 72 DPI is 842 rows: the band of rows 840-847 is cut by the page end.
  const Picture pic = testPicture(50, 900);
  writePbm(tmp.path() / "tall.pbm", pic);
  const Bytes stream = commandOutput("pbmtoepson -dpi=60 " + (tmp.path() / "tall.pbm").string());
  {
    host::VirtualPrinter printer(tmp.path() / "out", paper("a4"));
    feed(printer, stream);
    EXPECT_TRUE(printer.finish());
  }
  const Page one = readPage(tmp.path() / "out" / "job-0001-page-001.png");
  const Page two = readPage(tmp.path() / "out" / "job-0001-page-002.png");
  ASSERT_EQ(one.png.frame.height, 842);
  EXPECT_EQ(differences(one, pic), 0);
  EXPECT_EQ(differences(two, pic, 842), 0);
}

TEST(VirtualPrinter, PdfHoldsEveryPageAtPaperSize) {
  if (!haveCommand("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  testing_support::TempDir tmp;
  {
    host::VirtualPrinter printer(tmp.path(), paper("a4"));
    feed(printer, concat({pclReset, pclRows(10), pclReset, pclRows(10), pclReset}));
    EXPECT_TRUE(printer.finish());
  }
  const Bytes info = commandOutput("pdfinfo " + (tmp.path() / "job-0001.pdf").string() + " 2>&1");
  const std::string text(info.begin(), info.end());
  EXPECT_TRUE(std::regex_search(text, std::regex("Pages: +2\n"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("Page size: +595.2. x 841.89 pts \\(A4\\)"))) << text;
  if (haveCommand("pdftoppm")) {
    // Rendered at the page's own resolution, the PDF page is the PNG page.
    const std::string out = (tmp.path() / "render").string();
    ASSERT_EQ(std::system(("pdftoppm -r 75 -mono -f 1 -l 1 " + (tmp.path() / "job-0001.pdf").string() + " " + out).c_str()), 0);
    fs::path rendered;
    for (const auto& e : fs::directory_iterator(tmp.path()))
      if (e.path().extension() == ".pbm") rendered = e.path();
    ASSERT_FALSE(rendered.empty());
    const Bytes pbm = readFile(rendered);
    const Page png = readPage(tmp.path() / "job-0001-page-001.png");
    // The renderer rounds the page size up: it may add a white column or row.
    int width = 0, height = 0, headerSize = 0;
    ASSERT_EQ(std::sscanf(reinterpret_cast<const char*>(pbm.data()), "P4 %d %d%n", &width, &height, &headerSize), 2);
    ASSERT_GE(width, png.png.frame.width);
    ASSERT_LE(width, png.png.frame.width + 1);
    ASSERT_GE(height, png.png.frame.height);
    ASSERT_LE(height, png.png.frame.height + 1);
    const std::size_t stride = static_cast<std::size_t>(width + 7) / 8, start = static_cast<std::size_t>(headerSize) + 1;
    ASSERT_EQ(pbm.size(), start + stride * static_cast<std::size_t>(height));
    long diff = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool black = pbm[start + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8));
        const bool want = x < png.png.frame.width && y < png.png.frame.height && png.black(x, y);
        if (black != want) ++diff;
      }
    EXPECT_EQ(diff, 0);
  }
}

// Streams that are cut short or make no sense: no crash, the job still ends.
class Malformed : public testing::TestWithParam<EjectCase> {};

TEST_P(Malformed, IsReadWithoutHarm) {
  testing_support::TempDir tmp;
  host::VirtualPrinter printer(tmp.path(), paper("letter"));
  feed(printer, GetParam().stream);
  EXPECT_TRUE(printer.finish());
  EXPECT_EQ(readFile(tmp.path() / "job-0001.raw"), GetParam().stream);
  EXPECT_EQ(fs::exists(tmp.path() / "job-0001-page-001.png"), GetParam().pages > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, Malformed,
    testing::Values(EjectCase{"GraphicsCutShort", Bytes{0x1B, '*', 0, 0xFF, 0xFF, 1, 2, 3}, 0},
                    EjectCase{"UnknownGraphicsMode", Bytes{0x1B, '*', 99, 2, 0, 0xFF, 0xFF, 0x0C}, 1},
                    EjectCase{"HugePclCount", [] {
                                std::string s = "\x1B" "E\x1B*b999999999W";
                                s.append(100, '\xFF');
                                return Bytes(s.begin(), s.end());
                              }(), 0},
                    EjectCase{"PclBadResolution", [] {
                                std::string s = "\x1B" "E\x1B*t7R\x1B*r0A\x1B*b1W\xFF\x1B" "E";
                                return Bytes(s.begin(), s.end());
                              }(), 1},
                    EjectCase{"BrokenPclSequence", Bytes{0x1B, '&', 'l', '1', 0x01, 0x1B, '*', 'r', 'B'}, 0},
                    EjectCase{"DeltaRowFarOffset", [] {
                                std::string s = "\x1B" "E\x1B*b3M\x1B*b6W";
                                s += std::string("\x1F\xFF\xFF\xFF\xFF\x00", 6);
                                s += "\x1B" "E";
                                return Bytes(s.begin(), s.end());
                              }(), 1},
                    EjectCase{"PclValuesBeyondAnyPage", [] {
                                std::string s = "\x1B" "E\x1B*p" + std::string(40, '9') + "X\x1B&l-1e999E\x1B" "E";
                                return Bytes(s.begin(), s.end());
                              }(), 0},
                    EjectCase{"EscapeAtTheEnd", Bytes{0x1B}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(VirtualPrinter, RandomCommandSoupIsReadWithoutHarm) {
  testing_support::TempDir tmp;
  const char* pieces[] = {"\x1B*", "\x1B*b", "\x1B*r", "\x1B*t", "\x1B&l", "\x1B@", "\x1B" "E", "\x1B" "A",
                          "\x1B" "C", "\x1B*b3M", "\x1B*b2M", "\x0A", "9", "0"};
  Bytes soup;
  uint32_t seed = 7;
  while (soup.size() < 60000) {
    seed = seed * 1103515245 + 12345;
    const uint32_t r = seed >> 8;
    if (r % 3 == 0)
      for (const char* p = pieces[r % std::size(pieces)]; *p; ++p) soup.push_back(static_cast<uint8_t>(*p));
    else
      soup.push_back(static_cast<uint8_t>(r >> 4));
  }
  host::VirtualPrinter printer(tmp.path(), paper("letter"));
  feed(printer, soup);
  EXPECT_TRUE(printer.finish());
  EXPECT_EQ(readFile(tmp.path() / "job-0001.raw"), soup);
}

TEST(VirtualPrinter, FolderThatCannotBeWrittenPutsThePrinterOffLine) {
  testing_support::TempDir tmp;
  host::VirtualPrinter printer(tmp.path() / "out", paper("letter"));
  fs::remove_all(tmp.path() / "out");
  std::ofstream(tmp.path() / "out") << "a file now";
  printer.write(0x0C, 0);
  EXPECT_EQ(printer.status(), pc::PrinterSink::Status::offline);
  const sys::Status finished = printer.finish();
  ASSERT_FALSE(finished);
  EXPECT_EQ(finished.error().rfind("cannot write " + (tmp.path() / "out").string(), 0), 0u) << finished.error();
}

}  // namespace
