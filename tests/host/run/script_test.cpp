#include <gtest/gtest.h>

#include <string>

#include "host/run/script.h"
#include "host/run/script_player.h"

namespace {

using Kind = host::ScriptCommand::Kind;

// A bad line stops the parse and is named by its number.
struct BadLine {
  const char* name;
  const char* script;
  int line;
  const char* reason;  // part of the message
};

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheLine) {
  const BadLine& c = GetParam();
  const sys::Result<host::Script> s = host::parseScript(c.script);
  ASSERT_FALSE(s) << "parsed";
  const std::string& what = s.error();
  EXPECT_EQ(what.rfind("script:" + std::to_string(c.line) + ": ", 0), 0u) << what;
  EXPECT_NE(what.find(c.reason), std::string::npos) << what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrors,
    ::testing::Values(BadLine{"unknownCommand", "move 1 2\n\njump 3\n", 3, "unknown command 'jump'"},
                      BadLine{"missingCoordinate", "# comment\nmove 10\n", 2, "usage: move X Y"},
                      BadLine{"extraArgument", "move 1 2 3\n", 1, "usage"},
                      BadLine{"notANumber", "click 10 abc\n", 1, "'abc' is not a screen coordinate"},
                      BadLine{"negativeCoordinate", "move -1 5\n", 1, "not a screen coordinate"},
                      BadLine{"badButton", "press middle\n", 1, "not a button"},
                      BadLine{"unknownKey", "key f13\n", 1, "unknown key 'f13'"},
                      BadLine{"ctrlDigit", "key ctrl-1\n", 1, "unknown key"},
                      BadLine{"unterminatedString", "type \"abc\n", 1, "unterminated string"},
                      BadLine{"unknownEscape", "type \"a\\qb\"\n", 1, "unknown escape"},
                      BadLine{"untypeable", "type \"caf\xC3\xA9\"\n", 1, "cannot type"},
                      BadLine{"emptyType", "type \"\"\n", 1, "nothing to type"},
                      BadLine{"waitWithoutCount", "wait\n", 1, "usage: wait N"},
                      BadLine{"screenshotTwoFiles", "screenshot a.png b.png\n", 1, "usage"},
                      BadLine{"quoteThenText", "expect-status \"a\"b\n", 1, "after the closing quote"},
                      // The first bad argument is the one named.
                      BadLine{"firstBadCoordinate", "drag 1 x 2 y middle\n", 1, "'x' is not a screen coordinate"},
                      BadLine{"targetBeforeButton", "click item 99 middle\n", 1, "'99' is not an item of a list"},
                      BadLine{"firstUntypeable", "type \"a\xC3\xA9\"\n", 1, "cannot type character 195"},
                      BadLine{"crlfLineEnds", "move 1 2\r\nwait 1\r\nmove x 2\r\n", 3, "not a screen coordinate"},
                      // Only a leading byte-order mark is skipped.
                      BadLine{"byteOrderMarkAfterTheStart", "\xEF\xBB\xBFmove 1 2\n\xEF\xBB\xBFwait 1\n", 2,
                              "unknown command"},
                      // Named targets.
                      BadLine{"unknownTarget", "click 1 2\nclick button 3\n", 2,
                              "'button' is not a screen coordinate, nor icon N"},
                      BadLine{"iconPastTheBar", "click icon 13\n", 1, "'13' is not an icon of the bar (0 to 12)"},
                      BadLine{"iconByText", "click icon \"Scan\"\n", 1, "is not an icon of the bar"},
                      BadLine{"itemPastSixteen", "move item 16\n", 1, "'16' is not an item of a list (0 to 15)"},
                      BadLine{"emptyItemLabel", "click item \"\"\n", 1, "an empty item label"},
                      BadLine{"targetWithoutNumber", "move icon\n", 1, "which icon?"},
                      BadLine{"moveTargetWithButton", "move icon 1 left\n", 1, "usage: move icon N"},
                      BadLine{"targetBadButton", "click icon 12 middle\n", 1, "not a button"},
                      BadLine{"itemWithExtra", "click item 1 left x\n", 1, "usage: click icon N"},
                      // The waits.
                      BadLine{"waitStatusWithoutText", "wait-status\n", 1, "usage: wait-status \"TEXT\" [POLLS]"},
                      BadLine{"waitStatusNoPolls", "wait-status \"a\" 0\n", 1, "not a number of polls"},
                      BadLine{"waitScanTwoCounts", "wait-scan 1 2\n", 1, "usage: wait-scan [POLLS]"},
                      BadLine{"waitPrintWord", "wait-print soon\n", 1, "'soon' is not a number of polls"}),
    [](const ::testing::TestParamInfo<BadLine>& p) { return p.param.name; });

TEST(Script, ParsesEveryCommand) {
  const sys::Result<host::Script> parsed = host::parseScript(
      "move 10 20   # to the page\n"
      "press right\n"
      "release\n"
      "click 1 2\n"
      "drag 0 0 40 0 right\n"
      "type \"Ab #\\r\\b\"\n"
      "KEY Ctrl-X\n"
      "wait 0\n"
      "scan-button\n"
      "screenshot \"out file.png\"\n"
      "expect-status \"Undo, (Click LB to undo previous operation)\"\n");
  ASSERT_TRUE(parsed) << parsed.error();
  const host::Script& s = *parsed;
  ASSERT_EQ(s.commands.size(), 11u);
  EXPECT_EQ(s.commands[0].kind, Kind::move);
  EXPECT_EQ(s.commands[0].x1, 10);
  EXPECT_EQ(s.commands[0].y1, 20);
  EXPECT_EQ(s.commands[1].button, 2);
  EXPECT_EQ(s.commands[2].button, 1);  // left unless told
  EXPECT_EQ(s.commands[4].x2, 40);
  EXPECT_EQ(s.commands[4].button, 2);
  EXPECT_EQ(s.commands[5].keys, (std::vector<uint16_t>{0x1E41, 0x3062, 0x3920, 0x0423, 0x1C0D, 0x0E08}));
  EXPECT_EQ(s.commands[6].keys, (std::vector<uint16_t>{0x2D18}));
  EXPECT_EQ(s.commands[7].line, 8);
  EXPECT_EQ(s.commands[9].text, "out file.png");
  EXPECT_EQ(s.commands[10].text, "Undo, (Click LB to undo previous operation)");
}

// A script read from a file is named by it, as a compiler names a source line.
TEST(Script, ErrorsNameTheFile) {
  const sys::Result<host::Script> s = host::parseScript("wait 1\njump\n", "dir/session.txt");
  ASSERT_FALSE(s) << "parsed";
  EXPECT_EQ(s.error(), "dir/session.txt:2: unknown command 'jump'");
}

struct TargetLine {
  const char* name;
  const char* line;
  Kind kind;
  host::ScriptCommand::Target target;
  int index;
  const char* text;
  uint8_t button;
  long count;
};

class ScriptTargets : public ::testing::TestWithParam<TargetLine> {};

TEST_P(ScriptTargets, Parse) {
  const TargetLine& c = GetParam();
  const sys::Result<host::Script> s = host::parseScript(c.line);
  ASSERT_TRUE(s) << s.error();
  ASSERT_EQ(s->commands.size(), 1u);
  const host::ScriptCommand& got = s->commands[0];
  EXPECT_EQ(got.kind, c.kind);
  EXPECT_EQ(got.target, c.target);
  EXPECT_EQ(got.index, c.index);
  EXPECT_EQ(got.text, c.text);
  EXPECT_EQ(got.button, c.button);
  EXPECT_EQ(got.count, c.count);
}

using Target = host::ScriptCommand::Target;
constexpr long byDefault = host::defaultWaitPolls;

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptTargets,
    ::testing::Values(
        TargetLine{"clickIcon", "click icon 1", Kind::click, Target::icon, 1, "", 1, 0},
        TargetLine{"clickIconRight", "CLICK Icon 12 right", Kind::click, Target::icon, 12, "", 2, 0},
        TargetLine{"moveIcon", "move icon 0", Kind::move, Target::icon, 0, "", 0, 0},
        TargetLine{"clickItemNumber", "click item 15", Kind::click, Target::item, 15, "", 1, 0},
        TargetLine{"clickItemText", "click item \"Normal Scan\"", Kind::click, Target::item, -1, "Normal Scan", 1, 0},
        TargetLine{"moveItemText", "move item \"Line\"", Kind::move, Target::item, -1, "Line", 0, 0},
        TargetLine{"coordinatesStayPoints", "click 10 20", Kind::click, Target::point, -1, "", 1, 0},
        TargetLine{"waitStatus", "wait-status \"Printing\"", Kind::waitStatus, Target::point, -1, "Printing", 0,
                   byDefault},
        TargetLine{"waitStatusPolls", "wait-status \"a b\" 40", Kind::waitStatus, Target::point, -1, "a b", 0, 40},
        TargetLine{"waitScan", "wait-scan", Kind::waitScan, Target::point, -1, "", 0, byDefault},
        TargetLine{"waitScanPolls", "wait-scan 7", Kind::waitScan, Target::point, -1, "", 0, 7},
        TargetLine{"waitPrint", "wait-print 100000000", Kind::waitPrint, Target::point, -1, "", 0, 100000000}),
    [](const ::testing::TestParamInfo<TargetLine>& p) { return p.param.name; });

TEST(Script, LeadingByteOrderMarkIsSkipped) {
  const sys::Result<host::Script> s = host::parseScript("\xEF\xBB\xBFmove 10 20\n");
  ASSERT_TRUE(s) << s.error();
  ASSERT_EQ(s->commands.size(), 1u);
  EXPECT_EQ(s->commands[0].kind, Kind::move);
  EXPECT_EQ(s->commands[0].line, 1);
}

// Key names give BIOS key words: scan code high, character low (0 for extended keys).
struct KeyCase {
  const char* name;
  uint16_t word;
};

class KeyNames : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyNames, MapToBiosKeyWords) { EXPECT_EQ(host::keyByName(GetParam().name), GetParam().word); }

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNames,
    ::testing::Values(KeyCase{"enter", 0x1C0D}, KeyCase{"backspace", 0x0E08}, KeyCase{"delete", 0x5300},
                      KeyCase{"esc", 0x011B}, KeyCase{"tab", 0x0F09}, KeyCase{"up", 0x4800},
                      KeyCase{"down", 0x5000}, KeyCase{"left", 0x4B00}, KeyCase{"right", 0x4D00},
                      KeyCase{"home", 0x4700}, KeyCase{"end", 0x4F00}, KeyCase{"pgup", 0x4900},
                      KeyCase{"pgdn", 0x5100}, KeyCase{"ins", 0x5200}, KeyCase{"f1", 0x3B00},
                      KeyCase{"f10", 0x4400}, KeyCase{"ctrl-a", 0x1E01}, KeyCase{"ctrl-x", 0x2D18},
                      KeyCase{"ctrl-z", 0x2C1A}),
    [](const ::testing::TestParamInfo<KeyCase>& p) {
      std::string n = p.param.name;
      for (char& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

TEST(Script, DragStepsAreAtMostEightPixels) {
  EXPECT_EQ(host::dragSteps(5, 5, 5, 5), 1);
  EXPECT_EQ(host::dragSteps(0, 0, 8, 3), 1);
  EXPECT_EQ(host::dragSteps(0, 0, 9, 0), 2);
  EXPECT_EQ(host::dragSteps(100, 0, 0, 40), 13);
}

}  // namespace
