// The File menu's flows: retrieving pictures of every size, saving in the chosen
// formats with and without confirmation, a full disk, and quitting.
#include <cstring>
#include <set>

#include "display/viewport.h"
#include "files/file_command.h"
#include "files/flows_fixture.h"
#include "formats/cut/cut_writer.h"
#include "formats/img/img_writer.h"
#include "formats/msp/msp_writer.h"
#include "formats/ocr/ocr_writer.h"
#include "formats/pcx/pcx_writer.h"
#include "formats/tiff/tiff_reader.h"
#include "formats/tiff/tiff_writer.h"
#include "pc/dos.h"
#include "ui/editor.h"

namespace flows_test {
namespace {

namespace fs = std::filesystem;

// The files as the program leaves them once it is between calls again: its next mouse
// read drops the old name of a file it renamed aside (pc::DosFiles::rename).
std::set<std::string> folderNames(const fs::path& folder, pc::Machine* machine = nullptr) {
  if (machine) machine->dos().settle();
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// ---- retrieve: where each size of picture goes

struct RetrieveCase {
  const char* name;
  int width, rows;
  // 0 loads onto the page; 1 and 2 load into the ReducedImage, for a merge or an overlap.
  uint16_t mergeMode;
  bool paste;                               // asks for a paste position
  // An overview pixel covers 4 by 5 page pixels here, so (10, 8) becomes (40, 40). A picture that
  // fills the page lands at (0, 0) in spite of the click.
  int pasteColumn, pasteRow;                // where a click at overview (10, 8) puts it on VGA
  // The width is a multiple of 8 because rows are stored in whole bytes: 1001 pixels take 126
  // bytes, which is 1008 pixels with the file's padding bits included.
  int keptWidth, keptRows;                  // page pixels taken from the picture
  // Blocks hold whole rows: rowsPerBlock is 65535 / rowBytes rounded down, so 105 gives 624, 75
  // gives 873 and 1 gives 65535.
  uint16_t rowBytes = 0, rowsPerBlock = 0;  // the ReducedImage's rows (merge and overlap)
};

// FlowsTest is already a ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RetrieveTest : public FlowsTest, public ::testing::WithParamInterface<RetrieveCase> {};

// Loads a patterned picture by calling retrieveFile directly, then checks the page in mode 0 and
// the ReducedImage in the other modes. The editor must be started before the clicks are built,
// since overview() places the overview in it to find the point.
TEST_P(RetrieveTest, PutsThePictureInPlace) {
  const RetrieveCase& c = GetParam();
  writeBytes(file("PIC.TIF"), tiffPicture(c.width, c.rows, patternPixel));
  start();
  fillPage(0x00);
  showViewport(ed());
  std::strcpy(ed().files.currentFileName, "PIC.TIF");
  ed().files.mergeMode = c.mergeMode;
  Input in;
  // Steps are played in the order they are added, and the paste position is asked for before the
  // view area.
  if (c.paste) clickAt(in, overview(10, 8));
  if (c.mergeMode == 0) clickAt(in, overview(0, 0));
  in.install(run);
  try {
    tess::retrieveFile(ed());
  } catch (const std::runtime_error&) {
    // A merge dialogue that wants input of its own: the retrieve has done its part.
    ASSERT_NE(c.mergeMode, 0);
  }
  EXPECT_EQ(showed("Paste retrieved image,(Click LB to define,ClicK RB to abort)"), c.paste);

  if (c.mergeMode == 0) {
    EXPECT_TRUE(showed("Select view area,(Click LB to define)"));
    const int x0 = c.pasteColumn, y0 = c.pasteRow;
    int wrong = 0;
    for (int y = 0; y < c.keptRows; ++y)
      for (int x = 0; x < c.keptWidth; ++x) wrong += pagePixel(x0 + x, y0 + y) != patternPixel(x, y);
    EXPECT_EQ(wrong, 0) << "pixels of the picture differ on the page";
    // Everything around the rectangle keeps the black it had.
    int touched = 0;
    // Looks at a frame one pixel wide: the columns beside the rectangle over the full height, and
    // the rows above and below it over the full width. White reads as 1, so a stray white pixel
    // adds to the count; at a page edge there is no neighbour to read.
    for (int y = 0; y < tess::page::height; ++y) {
      if (x0 > 0) touched += pagePixel(x0 - 1, y);
      if (x0 + c.keptWidth < tess::page::width) touched += pagePixel(x0 + c.keptWidth, y);
    }
    for (int x = 0; x < tess::page::width; ++x) {
      if (y0 > 0) touched += pagePixel(x, y0 - 1);
      if (y0 + c.keptRows < tess::page::height) touched += pagePixel(x, y0 + c.keptRows);
    }
    EXPECT_EQ(touched, 0) << "the load wrote outside its rectangle";
    return;
  }

  EXPECT_TRUE(showed("Select image data to be copied,(Press RB to resize,Click LB to define)"));
  const tess::ReducedImageGeometry& g = ed().scan.reduced;
  EXPECT_EQ(ed().files.mergeImageWidth, 8 * c.rowBytes);
  EXPECT_EQ(g.width, 8 * c.rowBytes);
  EXPECT_EQ(g.rowBytes, c.rowBytes);
  EXPECT_EQ(g.rowsPerSegment, c.rowsPerBlock);
  EXPECT_EQ(g.rows, c.keptRows);
  const pc::Memory& mem = run.machine->memory();
  int wrong = 0;
  for (int y = 0; y < c.keptRows; ++y) {
    // A new block starts 0x10000 bytes on, not right after the last row: with 105-byte rows, row
    // 623 ends at 65,520 and row 624 begins at 65,536.
    const uint32_t row = pc::Memory::linear(ed().display.work.reducedImage, 0) +
                         0x10000u * (y / c.rowsPerBlock) +
                         static_cast<uint32_t>(c.rowBytes) * (y % c.rowsPerBlock);
    for (int x = 0; x < c.keptWidth; ++x)
      wrong += (mem.read8(row + x / 8) >> (7 - x % 8) & 1) != patternPixel(x, y);
  }
  EXPECT_EQ(wrong, 0) << "pixels of the picture differ in the ReducedImage";
}

// 1245 rows, three more than the page has, still ask for a paste position, while 1249 rows or a
// width of 1270 are clipped without one. A merge cuts the width at 840 pixels, 105 bytes.
INSTANTIATE_TEST_SUITE_P(
    Sizes, RetrieveTest,
    ::testing::Values(RetrieveCase{"FullPage", 1264, 1242, 0, false, 0, 0, 1264, 1242},
                      RetrieveCase{"SmallerPasted", 1000, 500, 0, true, 40, 40, 1000, 500},
                      RetrieveCase{"OddWidthPastedWhole", 1001, 30, 0, true, 40, 40, 1008, 30},
                      RetrieveCase{"SixRowsOverIsCut", 1264, 1245, 0, true, 0, 0, 1264, 1242},
                      RetrieveCase{"LargerClipped", 2000, 1500, 0, false, 0, 0, 1264, 1242},
                      RetrieveCase{"TallerClipped", 600, 1249, 0, false, 0, 0, 600, 1242},
                      RetrieveCase{"WiderClipped", 1270, 100, 0, false, 0, 0, 1264, 100},
                      RetrieveCase{"FullPageForMerge", 1264, 1242, 1, false, 0, 0, 840, 1242, 105, 624},
                      RetrieveCase{"SmallForOverlap", 600, 300, 2, false, 0, 0, 600, 300, 75, 873},
                      RetrieveCase{"WideForMergeCut", 1000, 400, 1, false, 0, 0, 840, 400, 105, 624},
                      RetrieveCase{"LargeForMergeCut", 2000, 1500, 1, false, 0, 0, 840, 1242, 105, 624},
                      RetrieveCase{"OneByteRowsForOverlap", 5, 40, 2, false, 0, 0, 8, 40, 1, 65535}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- retrieve failures: the page stays as it was

struct FailureCase {
  const char* name;
  std::function<std::vector<uint8_t>()> file;  // nullptr: no file at all
  std::vector<const char*> messages;           // each waits for a click
};

class RetrieveFailureTest : public FlowsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RetrieveFailureTest, LeavesThePage) {
  const FailureCase& c = GetParam();
  if (c.file) writeBytes(file("PIC.TIF"), c.file());
  start();
  fillPage(0x00);
  showViewport(ed());
  std::strcpy(ed().files.currentFileName, "PIC.TIF");
  Input in;
  // One click for each message; an extra message would read past the end of the input and throw.
  for (size_t i = 0; i < c.messages.size(); ++i) in.click(300, 300);
  in.install(run);
  tess::retrieveFile(ed());
  // The release of the last click may stay unread; more steps left over would mean a message that
  // did not wait.
  EXPECT_LE(in.unread(), 1u);
  std::vector<std::string> shown = statuses();
  std::erase(shown, "Waiting to load Tessaron data file");
  // Checked first because the comparison steps back that many entries from the end. Statuses
  // before those are ignored.
  ASSERT_GE(shown.size(), c.messages.size());
  EXPECT_EQ(std::vector<std::string>(shown.end() - static_cast<long>(c.messages.size()), shown.end()),
            std::vector<std::string>(c.messages.begin(), c.messages.end()));
  int white = 0;
  // Samples one column in three on one row in seven; a load that wrote rows before it met the
  // error would leave white pixels of the pattern.
  for (int y = 0; y < tess::page::height; y += 7)
    for (int x = 0; x < tess::page::width; x += 3) white += pagePixel(x, y);
  EXPECT_EQ(white, 0);
}

constexpr const char* readError = "Read Tessaron file error. Check it ! Click mouse button to continue";

// The header still promises 1242 rows, but there is data for 1142. The page must stay black even
// though most of the picture could be read.
std::vector<uint8_t> shortPage() {
  std::vector<uint8_t> b = tiffPicture(1264, 1242, patternPixel);
  constexpr std::size_t cut = 158 * 100;  // the last hundred rows
  if (b.size() > cut) b.resize(b.size() - cut);
  return b;
}
std::vector<uint8_t> zeroWidth() {
  std::vector<uint8_t> b = tiffPicture(8, 4, patternPixel);
  // The 8 header bytes, the 2-byte entry count, the first 12-byte entry and 8 bytes of tag, type
  // and count lead to byte 30. The width of 8 fits in this low byte, so clearing it alone makes
  // the width zero.
  b[8 + 2 + 12 + 8] = 0;  // the width entry's value
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RetrieveFailureTest,
    ::testing::Values(
        FailureCase{"Missing", nullptr, {"Cannot open (.tif) file,click mouse button to continue"}},
        FailureCase{"NotTiff",
                    [] { return std::vector<uint8_t>(64, 0x55); },
                    {"File format error. ( Not a .tif format ),click mouse button to continue", readError}},
        FailureCase{"ZeroWidth",
                    zeroWidth,
                    {"File format error. ( value error ),click mouse button to continue", readError}},
        FailureCase{"EndsEarly", shortPage, {readError}}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- through the menu

class FileMenuTest : public FlowsTest {
 protected:
  // File, then Save Image or Save Sub_image; the name typed on the blank line, or the
  // offered one taken when `typed` is empty.
  Input& save(Input& in, bool subImage, const std::string& typed) {
    openFileMenu(in);
    clickAt(in, fileItem(subImage ? 4 : 3));
    const int count = ed().files.fileNameKnown ? 2 : 1;
    const Point p = saveItem(subImage, count, typed.empty() ? 0 : count - 1);
    in.move(p.x, p.y);
    clickAt(in, p);
    if (!typed.empty()) in.type(typed + "\r");
    return in;
  }
  void offer(const char* retrieved) {
    std::strcpy(ed().files.currentFileName, retrieved);
    ed().files.fileNameKnown = true;
  }
  std::vector<uint8_t> pageBytes() {
    std::vector<uint8_t> out;
    for (int y = 0; y < tess::page::height; ++y) {
      const uint32_t at = tess::pageRow(ed().display.work, static_cast<int16_t>(y)).linear();
      for (int c = 0; c < tess::page::bytesPerRow; ++c) out.push_back(run.machine->memory().read8(at + c));
    }
    return out;
  }
  void scramblePage() {
    uint32_t seed = 7;
    for (int y = 0; y < tess::page::height; ++y) {
      const uint32_t at = tess::pageRow(ed().display.work, static_cast<int16_t>(y)).linear();
      for (int c = 0; c < tess::page::bytesPerRow; ++c) {
        seed = seed * 1103515245u + 12345u;
        run.machine->memory().write8(at + c, static_cast<uint8_t>(seed >> 16));
      }
    }
    showViewport(ed());
  }
  std::string encoded(const std::function<bool(tess::ByteSink&)>& encode) {
    tess::MemorySink sink;
    EXPECT_TRUE(encode(sink));
    return std::string(sink.bytes().begin(), sink.bytes().end());
  }
  tess::PageRect wholePage() { return {tess::pageAddress(ed().display.work, 0, 0), 1264, 1242}; }
};

TEST_F(FileMenuTest, PageRoundTripsThroughTiff) {
  start();
  scramblePage();
  const std::vector<uint8_t> before = pageBytes();
  Input saving;
  save(saving, false, "round");
  play(saving);
  EXPECT_EQ(last, 0);
  ASSERT_TRUE(fs::exists(file("ROUND.TIF")));
  EXPECT_EQ(fs::file_size(file("ROUND.TIF")), tess::tiffHeaderBytes(1242) + 158u * 1242);

  // Black now, so the bytes compared below must have come from the file.
  fillPage(0x00);
  showViewport(ed());
  Input retrieving;
  openFileMenu(retrieving);
  clickAt(retrieving, fileItem(0));
  // Item 2 is the third of five drive lines. The file list then holds ROUND.TIF alone, hence a
  // count of 1.
  clickAt(retrieving, driveItem(2));
  clickAt(retrieving, listedFile(1, 0));
  // A picture of exactly the page's size asks for no paste position, so this click answers the
  // view question and puts the viewport at (0, 0).
  clickAt(retrieving, overview(0, 0));
  play(retrieving);
  EXPECT_EQ(last, 0);
  EXPECT_STREQ(ed().files.currentFileName, "ROUND.TIF");
  EXPECT_TRUE(pageBytes() == before) << "the page did not come back";
  EXPECT_EQ(ed().display.viewport.originX, 0);
  EXPECT_EQ(ed().display.viewport.originY, 0);
}

// Which files one save writes, each with the bytes of its writer.
struct FormatCase {
  const char* name;
  // Bits: 64 TIFF, 128 CUT, 256 IMG, 512 PCX, 1024 OCR, 2048 MSP.
  uint16_t formats;
  std::set<std::string> files;
};

class SaveFormatTest : public FileMenuTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(SaveFormatTest, WritesTheChosenFiles) {
  const FormatCase& c = GetParam();
  start();
  scramblePage();
  ed().files.fileMenuSelection = c.formats;
  Input in;
  save(in, false, "out");
  play(in);
  EXPECT_EQ(folderNames(run.folder.path(), run.machine.get()), c.files);
  const pc::Memory& mem = run.machine->memory();
  const tess::PageRect page = wholePage();
  const std::map<std::string, std::function<bool(tess::ByteSink&)>> writers = {
      {"OUT.TIF", [&](tess::ByteSink& s) { return tess::encodeTiffImage(mem, page, 0, s); }},
      {"OUT.CUT", [&](tess::ByteSink& s) { return tess::encodeCutImage(mem, page, s); }},
      {"OUT.IMG", [&](tess::ByteSink& s) { return tess::encodeImgImage(mem, page, s); }},
      {"OUT.PCX", [&](tess::ByteSink& s) { return tess::encodePcxImage(mem, page, tess::adapterVga, s); }},
      {"OUT.OCR", [&](tess::ByteSink& s) { return tess::encodeOcrImage(mem, page, s); }},
      {"OUT.MSP", [&](tess::ByteSink& s) { return tess::encodeMspImage(mem, page, s); }},
  };
  for (const std::string& name : c.files)
    EXPECT_TRUE(readBytes(file(name)) == encoded(writers.at(name))) << name;
  // The selection's formats are kept for the next opening of the menu.
  EXPECT_EQ(ed().files.fileMenuSelection & tess::fileFormatBits, c.formats);
}

// One other format can go with TIFF: 64 | 128 | 256 asks for two, and then neither of them is
// written, just the TIFF. With 0 the folder check does the work, as the loop has no names to
// compare.
INSTANTIATE_TEST_SUITE_P(Formats, SaveFormatTest,
                         ::testing::Values(FormatCase{"TiffAndPcx", 64 | 512, {"OUT.TIF", "OUT.PCX"}},
                                           FormatCase{"TiffAndCut", 64 | 128, {"OUT.TIF", "OUT.CUT"}},
                                           FormatCase{"TiffAndImg", 64 | 256, {"OUT.TIF", "OUT.IMG"}},
                                           FormatCase{"TiffAndOcr", 64 | 1024, {"OUT.TIF", "OUT.OCR"}},
                                           FormatCase{"TiffAndMsp", 64 | 2048, {"OUT.TIF", "OUT.MSP"}},
                                           FormatCase{"PcxOnly", 512, {"OUT.PCX"}},
                                           FormatCase{"TiffOnly", 64, {"OUT.TIF"}},
                                           FormatCase{"TwoFormatsMeanNone", 64 | 128 | 256, {"OUT.TIF"}},
                                           FormatCase{"Nothing", 0, {}}),
                         [](const auto& p) { return std::string(p.param.name); });

// The offered name is confirmed, a typed one is not.
struct ConfirmCase {
  const char* name;
  bool typed;
  bool exists;
  uint8_t answer;  // 0: no question expected
  // Also true where no file existed and the save creates one.
  bool replaced;
};

class ConfirmTest : public FileMenuTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmTest, ReplacesOnlyWhenAllowed) {
  const ConfirmCase& c = GetParam();
  const std::string old = "old picture";
  if (c.exists) writeBytes(file("PAGE.TIF"), std::vector<uint8_t>(old.begin(), old.end()));
  start();
  offer("PAGE.TIF");
  Input in;
  save(in, false, c.typed ? "page" : "");
  if (c.answer) in.click(300, 300, c.answer);
  play(in);
  EXPECT_EQ(showed("Click LB to replace existing file,Click RB to abort"), c.answer != 0);
  if (c.replaced) {
    EXPECT_EQ(fs::file_size(file("PAGE.TIF")), tess::tiffHeaderBytes(1242) + 158u * 1242);
  } else if (c.exists) {
    EXPECT_EQ(readBytes(file("PAGE.TIF")), old);
  } else {
    EXPECT_FALSE(fs::exists(file("PAGE.TIF")));
  }
  EXPECT_EQ(folderNames(run.folder.path(), run.machine.get()).size(), c.exists || c.replaced ? 1u : 0u) << "no file left behind";
}

INSTANTIATE_TEST_SUITE_P(Paths, ConfirmTest,
                         ::testing::Values(ConfirmCase{"OfferedConfirmed", false, true, left, true},
                                           ConfirmCase{"OfferedRefused", false, true, right, false},
                                           ConfirmCase{"OfferedNewConfirmed", false, false, left, true},
                                           ConfirmCase{"OfferedNewRefused", false, false, right, false},
                                           ConfirmCase{"TypedReplacesUnasked", true, true, 0, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FileMenuTest, FullDiskKeepsTheOldFiles) {
  const std::string old = "old picture";
  writeBytes(file("PAGE.TIF"), std::vector<uint8_t>(old.begin(), old.end()));
  writeBytes(file("PAGE.PCX"), std::vector<uint8_t>(old.begin(), old.end()));
  start();
  offer("PAGE.TIF");
  ed().files.fileMenuSelection = 64 | 512;
  run.machine->dos().setFreeDiskBytes(4000);
  Input in;
  save(in, false, "");
  in.click(300, 300);  // the replacement
  in.click(300, 300);  // the full disk, TIFF
  in.click(300, 300);  // the full disk, PCX
  play(in);
  EXPECT_LE(in.unread(), 1u);
  EXPECT_EQ(statuses().back(), "Insufficient disk space,click mouse button to continue");
  // The question, then the full disk for each file: the second format is still tried.
  EXPECT_EQ(bells(), 3);
  EXPECT_EQ(readBytes(file("PAGE.TIF")), old);
  EXPECT_EQ(readBytes(file("PAGE.PCX")), old);
  EXPECT_EQ(folderNames(run.folder.path(), run.machine.get()), (std::set<std::string>{"PAGE.PCX", "PAGE.TIF"}));
}

TEST_F(FileMenuTest, TiffThatCannotBeCreatedIsReported) {
  fs::create_directory(file("PAGE.TIF"));
  start();
  Input in;
  save(in, false, "page");
  in.click(300, 300);
  play(in);
  EXPECT_EQ(statuses().back(), "Error, (.tif) file access error,click mouse button to continue");
  EXPECT_FALSE(ed().files.savePending);
  EXPECT_EQ(folderNames(run.folder.path(), run.machine.get()), (std::set<std::string>{"PAGE.TIF"}));
}

TEST_F(FileMenuTest, SubImageIsThePickedArea) {
  start();
  scramblePage();
  Input in;
  save(in, true, "part");
  clickAt(in, overview(20, 10));
  play(in);
  EXPECT_TRUE(showed("Get save sub_image,(Press RB to resize,Click LB to define)"));
  // The save leaves the picked area here, so the same rectangle can be encoded again. Its width is
  // kept in bytes, hence 8 * areaBytes below.
  const tess::PageArea& a = ed().scan.pageArea;
  ASSERT_GT(a.areaBytes, 0);
  ASSERT_GT(a.areaRows, 0);
  // The click at (20, 10) scaled to the page: 20 * 4 = 80 columns and 10 * 5 = 50 rows.
  EXPECT_EQ(a.pageColumn, 80);
  EXPECT_EQ(a.pageRow, 50);
  const tess::PageRect rect{
      {a.areaSegment, a.areaOffset}, static_cast<uint16_t>(8 * a.areaBytes), a.areaRows};
  const pc::Memory& mem = run.machine->memory();
  EXPECT_TRUE(readBytes(file("PART.TIF")) ==
              encoded([&](tess::ByteSink& s) { return tess::encodeTiffImage(mem, rect, 0, s); }));
}

// Ctrl-X while the sub-image is picked ends the program with the TIFF output open: the
// old file stays as it was and the temporary file goes with the File command.
TEST_F(FileMenuTest, EndingThePickLeavesTheOldFileAndNoTemporary) {
  const std::string old = "old picture";
  writeBytes(file("PART.TIF"), std::vector<uint8_t>(old.begin(), old.end()));
  start();
  Input in;
  save(in, true, "part");
  in.wait(3);
  in.key(24, 0x2D);  // Ctrl-X
  in.install(run);
  std::optional<int> code;
  try {
    tess::runFileCommand(ed());
  } catch (const pc::ProgramExit& e) {
    code = e.code;
  }
  run.host.onPoll = nullptr;
  EXPECT_TRUE(code.has_value()) << "the program ended";
  EXPECT_TRUE(showed("Get save sub_image,(Press RB to resize,Click LB to define)"));
  EXPECT_EQ(ed().files.pendingSave, nullptr);
  EXPECT_EQ(readBytes(file("PART.TIF")), old);
  EXPECT_EQ(folderNames(run.folder.path(), run.machine.get()), (std::set<std::string>{"PART.TIF"})) << "no temporary file left";
}

// The click that confirms the offered name ends before the area is chosen.
TEST_F(FileMenuTest, ConfirmationClickDoesNotChooseTheSubImage) {
  start();
  offer("PAGE.TIF");
  Input in;
  save(in, true, "");
  // Were this press still to count when the overview opens, the area would be placed from (300,
  // 300) and not from the point clicked next.
  in.click(300, 300);
  clickAt(in, overview(20, 10));
  play(in);
  EXPECT_LE(in.unread(), 1u);
  EXPECT_EQ(ed().scan.pageArea.pageColumn, 80);
  EXPECT_EQ(ed().scan.pageArea.pageRow, 50);
  EXPECT_TRUE(fs::exists(file("PAGE.TIF")));
}

struct QuitCase {
  const char* name;
  int answer;  // item of the YES/NO list; -1 dismisses it
  // -1 ends the program, 0 lets it go on.
  int16_t result;
};

class QuitTest : public FileMenuTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitTest, OnlyYesEndsTheProgram) {
  start();
  Input in;
  openFileMenu(in);
  clickAt(in, fileItem(5));
  // A dismissal still points at YES and differs by the right button, so the case shows that the
  // button decides and not the place.
  const Point p = quitItem(std::max(GetParam().answer, 0));
  in.move(p.x, p.y);
  clickAt(in, p, GetParam().answer < 0 ? right : left);
  play(in);
  // Here the final release must be read too, unlike the tests that allow one step to remain.
  EXPECT_TRUE(in.done());
  EXPECT_EQ(last, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitTest,
                         ::testing::Values(QuitCase{"Yes", 0, -1}, QuitCase{"No", 1, 0},
                                           QuitCase{"Dismissed", -1, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace flows_test
