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
  try {
    host::parseScript(c.script);
    FAIL() << "parsed";
  } catch (const host::ScriptError& e) {
    EXPECT_EQ(e.line(), c.line);
    std::string what = e.what();
    EXPECT_EQ(what.rfind("script:" + std::to_string(c.line) + ": ", 0), 0u) << what;
    EXPECT_NE(what.find(c.reason), std::string::npos) << what;
  }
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
                      BadLine{"crlfLineEnds", "move 1 2\r\nwait 1\r\nmove x 2\r\n", 3, "not a screen coordinate"},
                      // Only a leading byte-order mark is skipped.
                      BadLine{"byteOrderMarkAfterTheStart", "\xEF\xBB\xBFmove 1 2\n\xEF\xBB\xBFwait 1\n", 2,
                              "unknown command"}),
    [](const ::testing::TestParamInfo<BadLine>& p) { return p.param.name; });

TEST(Script, ParsesEveryCommand) {
  host::Script s = host::parseScript(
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

TEST(Script, LeadingByteOrderMarkIsSkipped) {
  host::Script s = host::parseScript("\xEF\xBB\xBFmove 10 20\n");
  ASSERT_EQ(s.commands.size(), 1u);
  EXPECT_EQ(s.commands[0].kind, Kind::move);
  EXPECT_EQ(s.commands[0].line, 1);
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
