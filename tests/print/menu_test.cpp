// The Print list and its density lists: when a density list opens, what a dismissed
// list keeps, and that no way out of the menus or the area pick prints anything.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "print/menu_fixture.h"
#include "print/print_options.h"

namespace tess {
namespace {

using testing_print::PrintMenuRun;
using namespace testing_print;

struct CancelCase {
  const char* name;
  uint16_t selection;  // printMenuSelection before the command
  std::function<void(PrintMenuRun&)> input;
  bool programEnds;
  uint16_t densityChoice9;      // afterwards
  uint16_t printMenuSelection;  // afterwards
  friend void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }
};

class PrintCancelTest : public ::testing::TestWithParam<CancelCase> {};

TEST_P(PrintCancelTest, PrintsNothing) {
  const CancelCase& c = GetParam();
  PrintMenuRun r;
  ASSERT_TRUE(r.start());
  r.ed().print.printMenuSelection = c.selection;
  c.input(r);
  const auto code = r.print();
  EXPECT_EQ(code.has_value(), c.programEnds);
  EXPECT_TRUE(r.lpt1->bytes.empty());
  EXPECT_TRUE(r.lpt2->bytes.empty());
  EXPECT_EQ(r.ed().print.densityChoice9, c.densityChoice9);
  if (!c.programEnds) {
    EXPECT_EQ(r.ed().print.printMenuSelection, c.printMenuSelection);
  }
  EXPECT_EQ(r.next, r.steps.size()) << "input left over";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintCancelTest,
    ::testing::Values(
        // The density chosen before the list was dismissed stays the printer's choice;
        // the printer type clicked does not.
        CancelCase{"PrintListDismissedAfterADensity", lpt1Bit,
                   [](PrintMenuRun& r) {
                     r.printItem(itemEpson9);
                     r.densityItem(menuDensity9, 0);
                     r.dismissPrintList();
                   },
                   false, 1, lpt1Bit},
        CancelCase{"DensityListDismissed", lpt1Bit,
                   [](PrintMenuRun& r) {
                     r.printItem(itemEpson9);
                     r.dismissDensityList(menuDensity9);
                     r.dismissPrintList();
                   },
                   false, 1024, lpt1Bit},
        CancelCase{"PrintListDismissedWithLayoutChosen", epson9Bit | lpt1Bit,
                   [](PrintMenuRun& r) {
                     r.printItem(itemRotate);
                     r.printItem(itemCentre);
                     r.dismissPrintList();
                   },
                   false, 1024, epson9Bit | lpt1Bit},
        // The area pick can only be left by ending the program.
        CancelCase{"CtrlXDuringTheAreaPick", epson9Bit | lpt1Bit,
                   [](PrintMenuRun& r) {
                     r.printItem(itemPrintSubImage);
                     r.waitForStatus("Select area to be printed,(Press RB to resize,Click LB to define)");
                     r.ctrlX();
                   },
                   true, 1024, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// When a density list opens within one opening of the Print list. Each list that
// opens is dismissed again at once.
struct ListRuleCase {
  const char* name;
  uint16_t selection;
  std::function<void(PrintMenuRun&)> input;
  uint32_t listsOpened;  // the Print list included
  uint16_t listShownFor;
  friend void PrintTo(const ListRuleCase& c, std::ostream* os) { *os << c.name; }
};

class DensityListRuleTest : public ::testing::TestWithParam<ListRuleCase> {};

TEST_P(DensityListRuleTest, OpensTheTypesListOnce) {
  const ListRuleCase& c = GetParam();
  PrintMenuRun r;
  ASSERT_TRUE(r.start());
  r.ed().print.printMenuSelection = c.selection;
  r.ed().print.listShownFor = 8;  // from an earlier opening: cleared when the list opens
  c.input(r);
  r.dismissPrintList();
  const uint32_t before = r.ed().app.menus.listsOpened;
  EXPECT_FALSE(r.print().has_value());
  EXPECT_EQ(r.ed().app.menus.listsOpened - before, c.listsOpened);
  EXPECT_EQ(r.ed().print.listShownFor, c.listShownFor);
  EXPECT_EQ(r.next, r.steps.size()) << "input left over";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DensityListRuleTest,
    ::testing::Values(ListRuleCase{"EachTypeOnce", lpt1Bit,
                                   [](PrintMenuRun& r) {
                                     r.printItem(itemEpson9);
                                     r.dismissDensityList(menuDensity9);
                                     r.printItem(itemEpson24);
                                     r.dismissDensityList(menuDensity24);
                                   },
                                   3, epson24Bit},
                      // Off and on again: the type's list was shown in this opening already.
                      ListRuleCase{"SameTypeAgain", lpt1Bit,
                                   [](PrintMenuRun& r) {
                                     r.printItem(itemEpson9);
                                     r.dismissDensityList(menuDensity9);
                                     r.printItem(itemEpson9);
                                     r.printItem(itemEpson9);
                                   },
                                   2, epson9Bit},
                      ListRuleCase{"LayoutClicksOpenNone", epson9Bit | lpt1Bit,
                                   [](PrintMenuRun& r) {
                                     r.printItem(itemRotate);
                                     r.printItem(itemInvert);
                                     r.printItem(itemRight);
                                   },
                                   1, 0},
                      ListRuleCase{"PortClickOpensTheChosenTypesList", laserJetBit | lpt1Bit,
                                   [](PrintMenuRun& r) {
                                     r.printItem(itemLpt2);
                                     r.dismissDensityList(menuLaserSizes);
                                     r.printItem(itemLpt1);
                                   },
                                   2, laserJetBit},
                      ListRuleCase{"NoTypeNoList", lpt1Bit,
                                   [](PrintMenuRun& r) {
                                     r.printItem(itemLpt2);
                                     r.printItem(itemRotate);
                                   },
                                   1, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// The density list opens with the remembered choice marked, and its screen area
// comes back when it closes: the Print list is whole again underneath.
TEST(DensityListTest, ShowsTheRememberedChoiceAndRestoresTheScreen) {
  PrintMenuRun r;
  ASSERT_TRUE(r.start());
  r.printItem(itemEpson9);
  const std::size_t listOpen = r.steps.size();
  r.dismissDensityList(menuDensity9);
  r.dismissPrintList();
  // White inside a check box: the middle of its fourth row.
  const int markX = r.densityListX(menuDensity9) + 10 + 5;
  auto marked = [&](pc::Machine& m, int entry) {
    const int y = menuItemRow(menuList(menuDensity9).placeY, static_cast<int16_t>(entry)) + 3;
    return (m.memory().read8(0xA000, static_cast<uint16_t>(y * 80 + markX / 8)) & (0x80 >> (markX % 8))) != 0;
  };
  std::vector<int> marks;
  auto play = r.run.host.onPoll;
  r.run.host.onPoll = [&](pc::Machine& m) {
    if (r.next == listOpen && marks.empty())
      for (int e = 0; e < 11; ++e)
        if (marked(m, e)) marks.push_back(e);
    play(m);
  };
  std::vector<uint8_t> before(80 * 480);
  r.run.machine->memory().readBlock(pc::Memory::linear(0xA000, 0), before.data(), before.size());
  EXPECT_FALSE(r.print().has_value());
  EXPECT_EQ(marks, std::vector<int>{10}) << "\"Real Size III      ( 300 DPI )\" alone is marked at start";
  EXPECT_EQ(r.ed().print.densityChoice9, 1024);
  std::vector<uint8_t> after(before.size());
  r.run.machine->memory().readBlock(pc::Memory::linear(0xA000, 0), after.data(), after.size());
  EXPECT_EQ(after, before) << "the screen under both lists comes back";
}

}  // namespace
}  // namespace tess
