// The Print command end to end: the options chosen in the lists become the job the
// drivers print, a printer that is not ready gives message 65, and Ctrl-X ends the
// program in the middle of a long job.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "print/menu_fixture.h"
#include "print/print_command.h"
#include "print/print_options.h"

namespace tess {
namespace {

using namespace testing_print;

// Compared whole with the status text, so the missing space after the comma belongs to it.
const std::string notReady = "Printer is not ready,click mouse button to continue";

// Ink in stripes over the whole page, so that every rectangle and every option
// shows in the stream.
bool stripes(int x, int y) { return (x / 8 + y / 5) % 3 == 0 || x == y; }

// Builds by hand the job the command should arrive at for a full page: from the page origin, 1264
// pixels (158 bytes) by 1242 rows. The editor is read only for the page address, so the options
// come from the caller and not from the menu state under test.
PrintJob wholePage(const Editor& ed, int16_t density, int16_t rotate, int16_t invert, int16_t alignment,
                   int16_t port) {
  PrintJob j;
  j.sourceAddress = pageAddress(ed.display.work, 0, 0);
  j.widthPixels = 1264;
  j.rowCount = 1242;
  j.density = density;
  j.rotate = rotate;
  j.invert = invert;
  j.alignment = alignment;
  j.port = port;
  return j;
}

// One path through the menus and the job it should lead to. The first fields set the starting
// state and the input; those from printer on describe the expected result.
struct JobCase {
  const char* name;
  uint16_t selection;  // printMenuSelection before the command
  uint16_t lastPort;
  std::function<void(PrintMenuRun&)> input;
  uint16_t printer;  // the printer type bit of the job
  int16_t density, rotate, invert, alignment, port;
  // Lets a failure report show the case name; without it googletest would dump the raw bytes of
  // the struct.
  friend void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }
};

class PrintJobTest : public ::testing::TestWithParam<JobCase> {};

// The stream on the port is the driver's stream for the expected job.
TEST_P(PrintJobTest, PrintsTheChosenJob) {
  const JobCase& c = GetParam();
  PrintMenuRun r;
  ASSERT_TRUE(r.start());
  // Drawn before the command runs, because the same page is printed twice and both streams must
  // come from the same ink.
  r.drawOnPage(stripes, 1264, 1242);
  r.ed().print.printMenuSelection = c.selection;
  r.ed().print.lastPort = c.lastPort;
  c.input(r);
  r.printItem(itemPrintImage);
  // An empty result means that the program goes on; a value would be its exit code, as in
  // CtrlXEndsALongJob.
  ASSERT_FALSE(r.print().has_value());
  Printer& used = c.port == 1 ? *r.lpt1 : *r.lpt2;
  Printer& other = c.port == 1 ? *r.lpt2 : *r.lpt1;
  const std::vector<uint8_t> printed = used.bytes;
  EXPECT_TRUE(other.bytes.empty());
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(r.ed().print.lastPort, c.port);
  EXPECT_EQ(r.statuses().back(), "Printing");

  used.bytes.clear();
  // Prints the expected job directly, past the menus and on the same port, so that the driver's
  // own output serves as the reference. The test therefore checks which job was chosen, not
  // whether a driver's bytes are right.
  EXPECT_EQ(
      startPrintJob(r.ed(), c.printer, wholePage(r.ed(), c.density, c.rotate, c.invert, c.alignment, c.port)),
      -1);
  EXPECT_TRUE(used.bytes == printed) << "not the stream of the expected job";
}

// The density in the job is one more than the item picked: item 4 of the 24-pin list gives 5, and
// item 3 of the laser sizes gives 4. With nothing picked, the 9-pin printer gets 11 and the laser
// 5.
INSTANTIATE_TEST_SUITE_P(Cases, PrintJobTest,
                         ::testing::Values(
                             // The 9-pin list opens with its last entry chosen; dismissing it keeps that.
                             JobCase{"NinePinAtStart", lpt1Bit, 0,
                                     [](PrintMenuRun& r) {
                                       r.printItem(itemEpson9);
                                       r.dismissDensityList(menuDensity9);
                                     },
                                     epson9Bit, 11, 0, 0, alignLeft, 1},
                             JobCase{"TwentyFourPinDensityChosen", lpt1Bit, 0,
                                     [](PrintMenuRun& r) {
                                       r.printItem(itemEpson24);
                                       r.densityItem(menuDensity24, 4);
                                     },
                                     epson24Bit, 5, 0, 0, alignLeft, 1},
                             JobCase{"RotatedPrintsRight", epson9Bit | lpt1Bit, 0,
                                     [](PrintMenuRun& r) { r.printItem(itemRotate); }, epson9Bit, 11, 1, 0,
                                     alignRight, 1},
                             JobCase{"RotatedCentred", epson9Bit | lpt1Bit, 0,
                                     [](PrintMenuRun& r) {
                                       // Rotating alone gives right alignment, as the case before
                                       // shows; an alignment chosen afterwards replaces it.
                                       r.printItem(itemRotate);
                                       r.printItem(itemCentre);
                                     },
                                     epson9Bit, 11, 1, 0, alignCentre, 1},
                             JobCase{"RotatedLeft", laserJetBit | lpt1Bit, 0,
                                     [](PrintMenuRun& r) {
                                       r.printItem(itemRotate);
                                       r.printItem(itemLeft);
                                     },
                                     laserJetBit, 5, 1, 0, alignLeft, 1},
                             JobCase{"LaserSizeInvertedRight", lpt1Bit, 0,
                                     [](PrintMenuRun& r) {
                                       r.printItem(itemLaserJet);
                                       r.densityItem(menuLaserSizes, 3);
                                       r.printItem(itemInvert);
                                       r.printItem(itemRight);
                                     },
                                     laserJetBit, 4, 0, 1, alignRight, 1},
                             // A port click opens the chosen type's list.
                             JobCase{"SecondPort", epson24Bit | lpt1Bit, 0,
                                     [](PrintMenuRun& r) {
                                       // The selection starts on the first port and the job must
                                       // reach the second alone, so this click replaces the port
                                       // instead of adding one.
                                       r.printItem(itemLpt2);
                                       r.densityItem(menuDensity24, 7);
                                     },
                                     epson24Bit, 8, 0, 0, alignLeft, 2},
                             JobCase{"NoPortTakesTheLastOne", epson9Bit, 2, [](PrintMenuRun&) {}, epson9Bit,
                                     11, 0, 0, alignLeft, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// A second job with the same printer uses the density chosen for the first one, and
// its list does not open again.
TEST(PrintCommandTest, RemembersTheDensityAcrossJobs) {
  PrintMenuRun r;
  ASSERT_TRUE(r.start());
  r.printItem(itemLaserJet);
  r.densityItem(menuLaserSizes, 0);
  r.printItem(itemPrintImage);
  ASSERT_FALSE(r.print().has_value());
  const std::vector<uint8_t> first = r.lpt1->bytes;
  r.lpt1->bytes.clear();
  const uint32_t lists = r.ed().app.menus.listsOpened;
  r.printItem(itemPrintImage);
  ASSERT_FALSE(r.print().has_value());
  // The second job opens one list; the size list coming up again would make it 2.
  EXPECT_EQ(r.ed().app.menus.listsOpened - lists, 1u);
  EXPECT_EQ(r.ed().print.densityChoiceLaser, 1);
  EXPECT_FALSE(first.empty());
  EXPECT_TRUE(r.lpt1->bytes == first);
}

// The area picked on the overview is what is printed.
TEST(PrintCommandTest, SubImageIsThePickedArea) {
  PrintMenuRun r;
  ASSERT_TRUE(r.start());
  r.drawOnPage(stripes, 1264, 1242);
  r.ed().print.printMenuSelection = laserJetBit | lpt1Bit;
  r.printItem(itemPrintSubImage);
  // The click that picks the area is held until the prompt shows that the command is asking for
  // one.
  r.waitForStatus("Select area to be printed,(Press RB to resize,Click LB to define)");
  r.click(330, 250);
  ASSERT_FALSE(r.print().has_value());
  const PageArea& a = r.ed().scan.pageArea;
  EXPECT_EQ(a.areaBytes, 4);
  EXPECT_GT(a.areaRows, 8);
  const std::vector<uint8_t> printed = r.lpt1->bytes;
  ASSERT_FALSE(printed.empty());

  r.lpt1->bytes.clear();
  // Rotation, inversion, alignment and port keep PrintJob's defaults, so the comparison relies on
  // these matching a command with no options chosen.
  PrintJob j;
  j.sourceAddress = farAddress(a.areaSegment, a.areaOffset);
  // The area is measured in bytes and the job in pixels: 4 bytes make 32 pixels.
  j.widthPixels = static_cast<int16_t>(a.areaBytes * 8);
  j.rowCount = static_cast<int16_t>(a.areaRows);
  // No size was chosen, so the laser default of 5 applies, as in the RotatedLeft case.
  j.density = 5;
  EXPECT_EQ(startPrintJob(r.ed(), laserJetBit, j), -1);
  EXPECT_TRUE(r.lpt1->bytes == printed);
}

struct NotReadyCase {
  const char* name;
  // Passed to the fixture; false leaves the machine without a second port.
  bool secondPort;
  uint16_t selection;
  // Prepares the sinks ahead of the job: before is the status at the start, and after takes over
  // once turnAfter bytes are in.
  std::function<void(PrintMenuRun&)> printer;
  std::size_t bytesTaken;
  friend void PrintTo(const NotReadyCase& c, std::ostream* os) { *os << c.name; }
};

class PrinterNotReadyTest : public ::testing::TestWithParam<NotReadyCase> {};

TEST_P(PrinterNotReadyTest, ShowsMessage65AfterTheJob) {
  const NotReadyCase& c = GetParam();
  PrintMenuRun r(c.secondPort);
  ASSERT_TRUE(r.start());
  r.ed().print.printMenuSelection = c.selection;
  c.printer(r);
  r.printItem(itemPrintImage);
  // The click is held until the message is up, so it can serve to dismiss it.
  r.waitForStatus(notReady);
  r.click(320, 200);
  ASSERT_FALSE(r.print().has_value());
  // Both ports are added up, so bytes that strayed to the other one would show too. The exact
  // figure also proves that nothing more is taken after the printer stops.
  EXPECT_EQ(r.lpt1->bytes.size() + r.lpt2->bytes.size(), c.bytesTaken);
  const auto s = r.statuses();
  // Guards the index below, which would wrap around with fewer than two statuses.
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(s[s.size() - 2], "Printing");
  EXPECT_EQ(s.back(), notReady);
  EXPECT_EQ(r.bells(), 1);
  // The press ends the wait; its release is left for the main loop.
  EXPECT_EQ(r.next, r.steps.size() - 1) << "the message waits for the click";
}

// Each turnAfter must stay below the length of the page's stream; with a larger value the job
// would finish before the printer fails and no message would come.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterNotReadyTest,
    ::testing::Values(NotReadyCase{"BusyAtStart", true, epson9Bit | lpt1Bit,
                                   [](PrintMenuRun& r) { r.lpt1->before = pc::PrinterSink::Status::busy; },
                                   0},
                      NotReadyCase{"OfflineMidJob", true, epson9Bit | lpt1Bit,
                                   [](PrintMenuRun& r) {
                                     r.lpt1->turnAfter = 5000;
                                     r.lpt1->after = pc::PrinterSink::Status::offline;
                                   },
                                   5000},
                      // The wait for a printer that stays busy is bounded.
                      NotReadyCase{"BusyForEverMidJob", true, epson24Bit | lpt2Bit,
                                   [](PrintMenuRun& r) {
                                     r.lpt2->turnAfter = 7000;
                                     r.lpt2->after = pc::PrinterSink::Status::busy;
                                   },
                                   7000},
                      NotReadyCase{"PaperOutMidJob", true, laserJetBit | lpt1Bit,
                                   [](PrintMenuRun& r) {
                                     r.lpt1->turnAfter = 3000;
                                     r.lpt1->after = pc::PrinterSink::Status::paperOut;
                                   },
                                   3000},
                      // No port at the BIOS address: nothing is sent anywhere.
                      NotReadyCase{"NoSecondPort", false, laserJetBit | lpt2Bit, [](PrintMenuRun&) {}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PrintCommandTest, NoPrinterTypeStartsNoJob) {
  PrintMenuRun r;
  ASSERT_TRUE(r.start());
  r.printItem(itemPrintImage);
  ASSERT_FALSE(r.print().has_value());
  EXPECT_TRUE(r.lpt1->bytes.empty());
  // The command announces a job even though none starts, and neither message 65 nor a bell
  // follows.
  EXPECT_EQ(r.statuses().back(), "Printing");
  EXPECT_EQ(r.bells(), 0);
}

// Ctrl-X typed while a page is printing ends the program between two bands.
TEST(PrintCommandTest, CtrlXEndsALongJob) {
  PrintMenuRun r;
  ASSERT_TRUE(r.start());
  r.ed().print.printMenuSelection = epson9Bit | lpt1Bit;
  r.ed().print.densityChoice9 = 512;  // 240 DPI: 1932 bytes a band
  r.printItem(itemPrintImage);
  // The key is held until printing has been announced, since the test is about a job that is
  // already under way.
  r.waitForStatus("Printing", 3);
  r.ctrlX();
  const auto code = r.print();
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
  // 1242 rows in bands of 8 round up to 156 bands, so a full page would be 156 * 1932 = 301392
  // bytes.
  const std::size_t band = 1932, bands = (1242 + 7) / 8;
  // Some output, but less than a page, shows that the job was cut short; the remainder of 0 shows
  // that the band in hand was finished first.
  EXPECT_GT(r.lpt1->bytes.size(), 0u);
  EXPECT_LT(r.lpt1->bytes.size(), bands * band);
  EXPECT_EQ(r.lpt1->bytes.size() % band, 0u) << "ended inside a band";
}

}  // namespace
}  // namespace tess
