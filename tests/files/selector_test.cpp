// The file selector: the drive and file lists, the save list and the name line editor.
#include "files/selector.h"

#include <cstring>

#include "display/near_data.h"
#include "files/file_command.h"
#include "files/flows_fixture.h"
#include "pc/registers.h"
#include "support/test_support.h"
#include "ui/editor.h"

namespace flows_test {
namespace {

// What the drive list leads to when nothing can be listed.
struct DriveCase {
  const char* name;
  int drive;         // clicked in the drive list; -1 dismisses it with the right button
  const char* text;  // the status shown last, nullptr: the drive prompt stays
  int bells;
  bool answered;  // the message waits for a click
};

class DriveFailureTest : public FlowsTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DriveFailureTest, ReportsAndChoosesNothing) {
  const DriveCase& c = GetParam();
  start();
  Input in;
  const Point p = driveItem(std::max(c.drive, 0));
  in.move(p.x, p.y);
  clickAt(in, p, c.drive < 0 ? right : left);
  if (c.answered) in.click(p.x, p.y);
  in.install(run);
  EXPECT_EQ(tess::selectRetrieveFile(ed()), -1);
  EXPECT_LE(in.unread(), 1u);
  EXPECT_EQ(statuses().back(), c.text ? c.text : "Select disk drive");
  EXPECT_EQ(bells(), c.bells);
  EXPECT_FALSE(ed().files.retrievePending);
  EXPECT_FALSE(ed().files.fileNameKnown);
}

INSTANTIATE_TEST_SUITE_P(
    Drives, DriveFailureTest,
    ::testing::Values(DriveCase{"FloppyNotReady", 0,
                                "Floppy disk drive not ready,click mouse button to continue", 1, true},
                      DriveCase{"SecondFloppyNotReady", 1,
                                "Floppy disk drive not ready,click mouse button to continue", 1, true},
                      DriveCase{"BeyondTheLogicalDrives", 4,
                                "Cannot set default disk drive,click mouse button to continue", 1, true},
                      DriveCase{"NoPictureFiles", 2, "Cannot find Tessaron data file (C:) ", 1, false},
                      DriveCase{"Dismissed", -1, nullptr, 0, false}),
    [](const auto& p) { return std::string(p.param.name); });

// 20 pictures and other files: the list holds the first 16 pictures in directory
// order, fits on the screen of every adapter, and any of them can be chosen.
struct ListCase {
  const char* name;
  pc::AdapterKind adapter;
  int chosen;
};

class FileListTest : public FlowsTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FileListTest, SixteenOfTwentyFitAndCanBeChosen) {
  const ListCase& c = GetParam();
  for (int i = 0; i < 20; ++i) writeBytes(file("P" + std::to_string(100 + i) + ".TIF"), {0});
  writeBytes(file("NOTE.TXT"), {0});
  writeBytes(file("A.PCX"), {0});
  start(c.adapter);
  const int16_t top = tess::listTop(ed(), 42, 16);
  EXPECT_LE(top + tess::menuPixelHeight(16), ed().display.layout.maxY) << "the whole list is on the screen";
  EXPECT_GT(top, tess::iconBarBottom);

  Input in;
  const Point d = driveItem(2);
  in.move(d.x, d.y);
  clickAt(in, d);
  const Point f = listedFile(16, c.chosen);
  in.move(f.x, f.y);
  clickAt(in, f);
  in.install(run);
  EXPECT_EQ(tess::selectRetrieveFile(ed()), 0);
  EXPECT_TRUE(in.done());
  EXPECT_EQ(ed().files.fileCount, 16);
  EXPECT_STREQ(ed().files.currentFileName, ("P" + std::to_string(100 + c.chosen) + ".TIF").c_str());
  EXPECT_TRUE(ed().files.fileNameKnown);
  EXPECT_TRUE(ed().files.retrievePending);
  EXPECT_EQ(tess::defaultDrive(ed()), 2);
  EXPECT_EQ(statuses().back(), "Select Tessaron data file (~.tif)");
}

INSTANTIATE_TEST_SUITE_P(Adapters, FileListTest,
                         ::testing::Values(ListCase{"VgaFirst", pc::AdapterKind::vga, 0},
                                           ListCase{"VgaLast", pc::AdapterKind::vga, 15},
                                           ListCase{"CgaLast", pc::AdapterKind::cga, 15},
                                           ListCase{"HerculesLast", pc::AdapterKind::hercules, 15}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FlowsTest, MappedFloppyIsListedAndBecomesTheDefaultDrive) {
  testing_support::TempDir floppy;
  writeBytes(floppy.path() / "SCAN.TIF", {0});
  run.config.drives['B'] = floppy.path();
  start();
  Input in;
  const Point d = driveItem(1);
  in.move(d.x, d.y);
  clickAt(in, d);
  const Point f = listedFile(1, 0);
  in.move(f.x, f.y);
  clickAt(in, f);
  in.install(run);
  EXPECT_EQ(tess::selectRetrieveFile(ed()), 0);
  EXPECT_STREQ(ed().files.currentFileName, "SCAN.TIF");
  EXPECT_EQ(tess::defaultDrive(ed()), 1);
}

// The search has a find record of its own in the data segment, not the 16-byte name
// buffer.
TEST_F(FlowsTest, SearchUsesItsOwnFindRecord) {
  writeBytes(file("PAGE.TIF"), {0});
  start();
  Input in;
  const Point d = driveItem(2);
  in.move(d.x, d.y);
  clickAt(in, d);
  clickAt(in, listedFile(1, 0), right);
  in.install(run);
  EXPECT_EQ(tess::selectRetrieveFile(ed()), -1);
  pc::Registers r;
  r.setAh(0x2F);
  run.machine->interrupt(0x21, r);
  EXPECT_EQ(r.es, tess::nearData::segment);
  EXPECT_EQ(r.bx, tess::nearData::findRecord);
  char name[13] = {};
  run.machine->memory().readBlock(pc::Memory::linear(r.es, static_cast<uint16_t>(r.bx + 0x1E)), name, 12);
  EXPECT_STREQ(name, "PAGE.TIF");
  EXPECT_FALSE(ed().files.retrievePending);
}

struct SaveListCase {
  const char* name;
  const char* retrieved;  // nullptr: nothing retrieved yet
  const char* extension;
  uint16_t count;
  const char* offered;
};

class SaveListTest : public FlowsTest, public ::testing::WithParamInterface<SaveListCase> {};

TEST_P(SaveListTest, OffersTheRetrievedName) {
  const SaveListCase& c = GetParam();
  start();
  tess::FilesState& f = ed().files;
  if (c.retrieved) {
    std::strcpy(f.currentFileName, c.retrieved);
    f.fileNameKnown = true;
  }
  f.saveExtension = c.extension;
  const auto items = tess::buildSaveList(ed());
  ASSERT_EQ(items.size(), c.count);
  EXPECT_EQ(f.fileCount, c.count);
  EXPECT_STREQ(items.back().label, " ");
  if (c.offered) {
    EXPECT_STREQ(items[0].label, c.offered);
    EXPECT_STREQ(f.nameBuffer, c.offered);
  }
  for (const auto& item : items) EXPECT_STREQ(item.group, "1");
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveListTest,
    ::testing::Values(SaveListCase{"NothingRetrieved", nullptr, ".TIF", 1, nullptr},
                      SaveListCase{"RetrievedWithImg", "PAGE1.TIF", ".IMG", 2, "PAGE1.IMG"},
                      SaveListCase{"FullBase", "ABCDEFGH.TIF", ".PCX", 2, "ABCDEFGH.PCX"},
                      SaveListCase{"NoExtension", "PLAIN", ".TIF", 2, "PLAIN.TIF"}),
    [](const auto& p) { return std::string(p.param.name); });

// The line editor: what is stored, what rings, and the name made from it.
struct LineCase {
  const char* name;
  const char* keys;  // ends with '\r' unless a click ends the line
  const char* extension;
  int16_t result;
  const char* made;       // nameBuffer afterwards when accepted
  int bells;              // the line's own bells and the beeps of reports
  const char* message;    // the report that waits for a click, if any
  uint8_t endButton = 0;  // a click ends the line instead of Return
  bool floppyB = false;
  int drive = 2;  // the default drive afterwards
};

class LineEditorTest : public FlowsTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineEditorTest, MakesTheName) {
  const LineCase& c = GetParam();
  testing_support::TempDir floppy;
  if (c.floppyB) run.config.drives['B'] = floppy.path();
  start();
  ed().files.saveExtension = c.extension;
  Input in;
  in.move(200, 200);
  in.type(c.keys);
  if (c.endButton) in.click(200, 200, c.endButton);
  if (c.message) in.click(200, 200);
  in.install(run);
  const uint8_t captured = ed().app.keyboardCaptured;
  EXPECT_EQ(tess::enterFileName(ed(), 100, 100), c.result);
  EXPECT_LE(in.unread(), 1u) << "the editor stopped reading early";
  EXPECT_EQ(ed().app.keyboardCaptured, captured);
  if (c.result == 0) {
    EXPECT_STREQ(ed().files.nameBuffer, c.made);
  }
  EXPECT_EQ(bells(), c.bells);
  if (c.message) {
    EXPECT_EQ(statuses().back(), c.message);
  }
  EXPECT_EQ(tess::defaultDrive(ed()), c.drive);
}

constexpr const char* tooLong = "File name too long,click mouse button to continue";
constexpr const char* cannotOpen = "Cannot open data file,click mouse button to continue";

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorTest,
    ::testing::Values(
        LineCase{"EightCharacters", "abcdefgh\r", ".TIF", 0, "ABCDEFGH.TIF", 0, nullptr},
        LineCase{"NineCharactersTooLong", "abcdefghi\r", ".TIF", -1, nullptr, 1, tooLong},
        LineCase{"EleventhCharacterRings", "ab.cdefghix\r", ".TIF", 0, "AB.TIF", 1, nullptr},
        LineCase{"SpaceAndBraceRing", "a b{c\r", ".TIF", 0, "ABC.TIF", 2, nullptr},
        LineCase{"BackspaceAtOneRings", "a\bb\r", ".TIF", 0, "B.TIF", 1, nullptr},
        LineCase{"BackspaceAtZeroRings", "\bq\r", ".TIF", 0, "Q.TIF", 1, nullptr},
        LineCase{"DeleteRemovesToo",
                 "ab\x7f"
                 "c\r",
                 ".TIF", 0, "AC.TIF", 0, nullptr},
        LineCase{"TypedExtensionDropped", "scan1.xyz\r", ".PCX", 0, "SCAN1.PCX", 0, nullptr},
        LineCase{"BackslashRefused", "\\a\r", ".TIF", 0, "A.TIF", 1, nullptr},
        LineCase{"SlashRefused", "/x\r", ".TIF", 0, "X.TIF", 1, nullptr},
        LineCase{"ColonFirstRefused", ":ab\r", ".TIF", 0, "AB.TIF", 1, nullptr},
        LineCase{"ColonAfterDigitRefused", "1:ab\r", ".TIF", 0, "1AB.TIF", 1, nullptr},
        LineCase{"WildcardsAndRedirectionRefused", "a*?<>\"b\r", ".TIF", 0, "AB.TIF", 5, nullptr},
        LineCase{"SecondDotRefused", "a.b.c\r", ".MSP", 0, "A.MSP", 1, nullptr},
        LineCase{"DeviceRefused", "con\r", ".TIF", -1, nullptr, 1, cannotOpen},
        LineCase{"DeviceWithExtensionRefused", "prn.x\r", ".TIF", -1, nullptr, 1, cannotOpen},
        LineCase{"NothingTyped", "\r", ".TIF", -1, nullptr, 0, nullptr},
        LineCase{"RightClickCancels", "ab", ".TIF", -1, nullptr, 0, nullptr, right},
        LineCase{"LeftClickAccepts", "ab", ".OCR", 0, "AB.OCR", 0, nullptr, left},
        // Eleven characters: the last one rings.
        LineCase{"TypedDriveBecomesDefault", "b:scan1.xyz\r", ".PCX", 0, "SCAN1.PCX", 1, nullptr, 0, true, 1},
        LineCase{"TypedFloppyNotReady", "b:x\r", ".TIF", -1, nullptr, 1,
                 "Floppy disk drive not ready,click mouse button to continue"},
        LineCase{"TypedDriveBeyondTheLast", "e:x\r", ".TIF", -1, nullptr, 1, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

// The floppy test reads through the BIOS three times; only the last answer counts.
TEST_F(FlowsTest, FloppyReadinessFollowsTheMapping) {
  testing_support::TempDir floppy;
  run.config.drives['A'] = floppy.path();
  start();
  EXPECT_EQ(tess::isFloppyReady(ed(), 0), 0);
  EXPECT_EQ(tess::isFloppyReady(ed(), 1), -1);
}

}  // namespace
}  // namespace flows_test
