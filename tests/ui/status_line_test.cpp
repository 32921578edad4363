#include "ui/status_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/main_loop.h"
#include "support/editor_screen.h"
#include "pc/mouse.h"
#include "status_test_host.h"
#include "support/test_support.h"
#include "ui/editor.h"
#include "ui/fonts.h"
#include "ui/messages.h"
#include "ui/poll_input.h"

namespace tess {
namespace {

using testing_support::AdapterCase;
using testing_support::kAdapters;
using testing_support::EditorScreen;

struct StatusScreen {
  testing::StatusHost host;
  EditorScreen screen;
  explicit StatusScreen(const AdapterCase& a = kAdapters[0]) : screen(a, {}, &host) {}
  Editor& ed() { return screen.ed(); }
  // A pixel inside the status box, away from the text.
  int boxPixel() const { return screen.pixel(screen.width() - 20, screen.height() - 10); }
  void scribbleBox() { screen.setPixel(screen.width() - 20, screen.height() - 10, 1); }
};

TEST(StatusMessageTable, SpotChecks) {
  ASSERT_EQ(StatusMessage.size(), 71u);
  EXPECT_STREQ(StatusMessage[0], "Disk I/O operations");
  EXPECT_STREQ(StatusMessage[14], " ");
  EXPECT_STREQ(StatusMessage[21], "Cannot open the font file,click mouse button to continue");
  EXPECT_STREQ(StatusMessage[27], "Pencil (Press LB or RB to freehand draw)");
  EXPECT_STREQ(StatusMessage[46], "File format error. ( Not a .tif format ),click mouse button to continue");
  EXPECT_STREQ(StatusMessage[51], "Read Tessaron file error. Check it ! Click mouse button to continue");
  EXPECT_STREQ(StatusMessage[55], "Paste retrieved image,(Click LB to define,ClicK RB to abort)");
  EXPECT_STREQ(StatusMessage[70], "Click LB to merge image,Click RB to abort");
  // Every message fits the status line of the narrowest screen: 78 cells of 8 pixels.
  for (const char* m : StatusMessage) EXPECT_LE(std::string(m).size(), 76u) << m;
}

TEST(ShowStatusMessage, RedrawsOnlyWhenTheMessageChanges) {
  StatusScreen s;
  showStatusMessage(s.ed(), 27);
  EXPECT_EQ(s.boxPixel(), 0);
  s.scribbleBox();
  showStatusMessage(s.ed(), 27);
  EXPECT_EQ(s.boxPixel(), 1) << "not drawn again";
  showStatusMessage(s.ed(), 28);
  EXPECT_EQ(s.boxPixel(), 0);
  EXPECT_EQ(s.host.statusEvents(), (std::vector<std::string>{StatusMessage[27], StatusMessage[28]}));
}

TEST(ShowStatusText, RemembersTheTextByIdentity) {
  StatusScreen s;
  const std::string copy = StatusMessage[27];
  showStatusMessage(s.ed(), 27);
  s.scribbleBox();
  showStatusText(s.ed(), copy.c_str());
  EXPECT_EQ(s.boxPixel(), 0) << "the same characters elsewhere are another text";
}

TEST(ShowStatusMessage, HiddenStatusLineShowsAndRemembersNothing) {
  StatusScreen s;
  showStatusMessage(s.ed(), 27);
  s.ed().app.statusLineShown = false;
  const pc::Frame before = s.screen.frame();
  showStatusMessage(s.ed(), 21);
  EXPECT_EQ(s.screen.frame().pixels, before.pixels);
  waitForClick(s.ed());
  EXPECT_EQ(s.host.polls, 0) << "no wait while hidden";
  // Shown again: the remembered text is still 27, so 27 is not redrawn, 21 is.
  s.ed().app.statusLineShown = true;
  s.scribbleBox();
  showStatusMessage(s.ed(), 27);
  EXPECT_EQ(s.boxPixel(), 1);
  showStatusMessage(s.ed(), 21);
  EXPECT_EQ(s.boxPixel(), 0);
  EXPECT_EQ(s.host.statusEvents(), (std::vector<std::string>{StatusMessage[27], StatusMessage[21]}));
}

TEST(ShowStatusMessage, OutOfRangeNumbersShowNothing) {
  StatusScreen s;
  const pc::Frame before = s.screen.frame();
  showStatusMessage(s.ed(), 71);
  showStatusMessage(s.ed(), -1);
  EXPECT_EQ(s.screen.frame().pixels, before.pixels);
}

TEST(WaitForClick, ReturnsOnThePressAndLeavesTheReleaseToTheCaller) {
  StatusScreen s;
  s.host.onPoll = [](pc::Machine& m, int poll) {
    if (poll == 3) m.mouse().hostButtons(pc::mouse::leftButton);
    if (poll == 4) m.mouse().hostButtons(0);
  };
  s.ed().display.mouse.left = Button::released;  // a click earlier does not count
  waitForClick(s.ed());
  EXPECT_EQ(s.host.polls, 3);
  EXPECT_EQ(s.ed().display.mouse.left, Button::held);
  pollInput(s.ed());
  EXPECT_EQ(s.ed().display.mouse.left, Button::released);
}

TEST(Beep, RingsTheConsoleBell) {
  StatusScreen s;
  beep(s.ed());
  EXPECT_EQ(s.host.console, "\a");
}

struct NumberCase {
  int16_t value;
  const char* text;
};

class FormatNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumberTest, FourCells) {
  StatusScreen s;
  EXPECT_STREQ(formatNumber4(s.ed(), GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, FormatNumberTest,
                         ::testing::Values(NumberCase{-1, "    "}, NumberCase{0, "   0"},
                                           NumberCase{7, "   7"}, NumberCase{120, " 120"},
                                           NumberCase{9999, "9999"}, NumberCase{12345, "9999"},
                                           NumberCase{-2, "    "}),
                         [](const ::testing::TestParamInfo<NumberCase>& p) {
                           const int v = p.param.value;
                           return v < 0 ? "minus" + std::to_string(-v) : std::to_string(v);
                         });

// showReadout draws a field only when its value changed, and -2 keeps a pair.
struct ReadoutCase {
  const char* name;
  int16_t a, b, c, d;
  const char* fields[4];  // what each field shows afterwards; nullptr: untouched
};

class ReadoutTest : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(ReadoutTest, DrawsChangedFields) {
  const ReadoutCase& rc = GetParam();
  StatusScreen s, expected;
  s.screen.scramble();
  expected.screen.scramble();
  const int16_t left = s.ed().display.layout.readoutLeft;
  const int16_t xs[4] = {static_cast<int16_t>(left + 2), static_cast<int16_t>(left + 30),
                         static_cast<int16_t>(left + 2), static_cast<int16_t>(left + 30)};
  const int16_t ys[4] = {6, 6, 20, 20};
  showReadout(s.ed(), rc.a, rc.b, rc.c, rc.d);
  for (int i = 0; i < 4; ++i)
    if (rc.fields[i])
      drawText(expected.ed(), xs[i], ys[i], rc.fields[i], font6x8, TextMode::opaque, Ink::white);
  EXPECT_EQ(s.screen.frame().pixels, expected.screen.frame().pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ReadoutTest,
    ::testing::Values(ReadoutCase{"LowerPairOnly", -2, -2, 120, 45, {nullptr, nullptr, " 120", "  45"}},
                      ReadoutCase{"UpperWithBlank", 10, -1, -2, -2, {"  10", "    ", nullptr, nullptr}},
                      ReadoutCase{
                          "UnchangedZerosDrawNothing", 0, 0, 0, 0, {nullptr, nullptr, nullptr, nullptr}},
                      ReadoutCase{"OnlyTheChangedField", 0, 33, 5, 0, {nullptr, "  33", "   5", nullptr}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ShowReadout, SameValuesTwiceDrawOnce) {
  StatusScreen s;
  showReadout(s.ed(), 11, 22, 33, 44);
  const pc::Frame once = s.screen.frame();
  s.screen.fill(0xFF);
  showReadout(s.ed(), 11, 22, 33, 44);
  EXPECT_NE(s.screen.frame().pixels, once.pixels);
  EXPECT_EQ(s.screen.frame().pixels, EditorScreen(kAdapters[0]).frame().pixels) << "nothing drawn";
}

// The status line with a message and the readout numbers, on every adapter.
class StatusGoldenTest : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(StatusGoldenTest, MessageAndReadout) {
  StatusScreen s(GetParam());
  showStatusMessage(s.ed(), 33);
  showReadout(s.ed(), 120, 45, 1264, -1);
  std::string name = std::string("status_line_") + GetParam().name;
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(testing_support::matchesGolden(s.screen.frame(), name));
}

INSTANTIATE_TEST_SUITE_P(Adapters, StatusGoldenTest, ::testing::ValuesIn(kAdapters),
                         testing_support::adapterName);

}  // namespace
}  // namespace tess
