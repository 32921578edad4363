// The text tool and the Font list: typing in every font with and without underline and
// Auto Invert, Backspace, Return, wrapping, the bottom and right edges, the ends of a
// text, and fonts that cannot be loaded.
#include "tools/text_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "display/geometry.h"
#include "display/raster.h"
#include "drawtools_input.h"
#include "pc/video.h"
#include "tools/drawing_settings.h"
#include "tools/font_menu.h"
#include "ui/fonts.h"
#include "ui/icon_bar.h"
#include "ui/menus.h"
#include "ui/messages.h"

namespace tess {
namespace {

using testing::EditorRun;
using testing::InputSteps;
namespace fs = std::filesystem;

constexpr int fontItemCount = 12;
constexpr int underlineItem = 12;
constexpr int autoInvertItem = 13;

// One editor, started; the steps that reach the Font list and type.
class Typist {
 public:
  explicit Typist(pc::AdapterKind adapter = pc::AdapterKind::vga) : run(adapter) {}
  bool start() { return !run.start().has_value(); }
  Editor& ed() { return *run.ed; }

  int textIcon() { return iconLeft(ed(), iconText) + 18; }
  // The centre of item i of the Font list.
  std::pair<int, int> item(int i) {
    const MenuList l = menuList(menuFont);
    return {ed().display.layout.iconBarLeft + l.placeX + 40,
            menuItemRow(l.placeY, static_cast<int16_t>(i)) + 4};
  }
  // The Font list with clicks on the items, ended on a font (twice when it is the one
  // chosen: the first click takes its mark away) or dismissed with the right button.
  InputSteps& fontMenu(InputSteps& steps, std::initializer_list<int> toggles, int font) {
    steps.click(textIcon(), 15);
    for (const int t : toggles) steps.click(item(t).first, item(t).second);
    if (font < 0) return steps.click(item(0).first, item(0).second, InputSteps::right);
    if ((ed().tools.fontSelection & (1u << font)) != 0) steps.click(item(font).first, item(font).second);
    return steps.click(item(font).first, item(font).second);
  }
  // The text tool with the font in effect: the Font list dismissed.
  void chooseTextTool() {
    InputSteps steps;
    fontMenu(steps, {}, -1).run(run);
  }
  void chooseFont(int font, std::initializer_list<int> toggles = {}) {
    InputSteps steps;
    fontMenu(steps, toggles, font).run(run);
  }
  // A text typed at (x, y) and ended with a left click there.
  void type(int x, int y, std::string_view text) { InputSteps().click(x, y).type(text).click(x, y).run(run); }
  void blackBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    for (int16_t y = y1; y <= y2; ++y) hLine(ed(), x1, y, x2, 0x00);
  }
  pc::Frame screen(int x, int y, int w, int h) {
    pc::Frame f, out;
    run.machine->video().render(f);
    out.width = w;
    out.height = h;
    for (int py = y; py < y + h; ++py)
      for (int px = x; px < x + w; ++px) out.pixels.push_back(f.at(px, py));
    return out;
  }
  std::vector<uint8_t> area() { return screen(8, 40, 624, 400).pixels; }
  int blackIn(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    int n = 0;
    for (int16_t y = y1; y <= y2; ++y)
      for (int16_t x = x1; x <= x2; ++x) n += getPixel(ed(), x, y) == 0 ? 1 : 0;
    return n;
  }
  long bells() const { return std::count(run.host.console.begin(), run.host.console.end(), '\a'); }

  EditorRun run;
};

TEST(FontMenu, StartsWithTheTitleFontWhileTheListShowsT8x8) {
  Typist t;
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.ed().tools.fontSelection, 8);
  EXPECT_EQ(t.ed().tools.currentFont, fontTitle);
  t.chooseTextTool();
  EXPECT_EQ(t.ed().app.tool.trackHandler, textTrack);
  EXPECT_EQ(t.ed().app.toolPrompt, 22);
  t.type(100, 100, "AB");
  EXPECT_EQ(t.ed().app.anchorX, 100 + 2 * 16) << "16 x 16 cells";
  // T8x8 again is no change of font: still the title font.
  t.chooseFont(3);
  EXPECT_EQ(t.ed().tools.currentFont, fontTitle);
  t.chooseFont(2);
  EXPECT_EQ(t.ed().tools.currentFont, font6x8);
  t.chooseFont(3);
  EXPECT_EQ(t.ed().tools.currentFont, font8x8);
}

TEST(FontMenu, TogglesFollowTheSelectionAndADismissKeepsThem) {
  Typist t;
  ASSERT_TRUE(t.start());
  t.chooseFont(6, {underlineItem, autoInvertItem});
  EXPECT_EQ(t.ed().tools.fontSelection, 0x40 | underlineBit | autoInvertBit);
  EXPECT_TRUE(t.ed().tools.underlineOn);
  EXPECT_TRUE(t.ed().tools.autoInvertOn);
  EXPECT_EQ(t.ed().tools.currentFont, 7);
  EXPECT_EQ(fontCell(t.ed(), 7).height, 14);
  InputSteps steps;
  t.fontMenu(steps, {underlineItem}, -1).run(t.run);
  EXPECT_TRUE(t.ed().tools.underlineOn);
  t.chooseFont(6, {underlineItem});
  EXPECT_FALSE(t.ed().tools.underlineOn);
  EXPECT_TRUE(t.ed().tools.autoInvertOn);
}

// Every font, four lines: plain, underlined, Auto Invert, both; half over black.
class FontGoldenTest : public ::testing::TestWithParam<int> {};

TEST_P(FontGoldenTest, MatchesGolden) {
  const int font = GetParam();
  Typist t;
  ASSERT_TRUE(t.start());
  // Away from the preset first, so that every font is a change.
  t.chooseFont(font == 0 ? 1 : 0);
  t.chooseFont(font);
  ASSERT_EQ(t.ed().tools.currentFont, textFonts()[static_cast<size_t>(font)].number);
  t.blackBox(176, 40, 327, 239);
  for (int line = 0; line < 4; ++line) {
    t.ed().tools.underlineOn = (line & 1) != 0;
    t.ed().tools.autoInvertOn = (line & 2) != 0;
    t.type(150, 46 + 48 * line, "Ab1 xyz");
  }
  std::string name = std::string("text_font_") + std::to_string(font + 1);
  EXPECT_TRUE(testing_support::matchesGolden(t.screen(8, 40, 320, 200), name));
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontGoldenTest, ::testing::Range(0, fontItemCount),
                         [](const auto& p) { return "Font" + std::to_string(p.param + 1); });

// Two typings that must leave the same screen.
struct SameCase {
  const char* name;
  const char* typed;
  const char* equivalent;
  uint8_t underline, autoInvert;
};
class TextEquivalenceTest : public ::testing::TestWithParam<SameCase> {};

TEST_P(TextEquivalenceTest, LeavesTheSamePicture) {
  const SameCase& c = GetParam();
  auto picture = [&](const char* text) {
    Typist t;
    EXPECT_TRUE(t.start());
    t.chooseTextTool();
    t.ed().tools.currentFont = font8x8;
    t.ed().tools.underlineOn = c.underline;
    t.ed().tools.autoInvertOn = c.autoInvert;
    t.blackBox(120, 90, 200, 130);
    t.type(100, 100, text);
    return t.area();
  };
  EXPECT_TRUE(picture(c.typed) == picture(c.equivalent));
}

INSTANTIATE_TEST_SUITE_P(Keys, TextEquivalenceTest,
                         ::testing::Values(SameCase{"BackspaceTakesTheLastCharacter", "AB\b", "A", 1, 0},
                                           SameCase{"BackspaceTakesItsUnderline", "ABC\b\b", "A", 1, 1},
                                           SameCase{"BackspaceStopsAtTheLineStart", "AB\b\b\b\b", "", 1, 1},
                                           SameCase{"TypingAfterBackspace", "ABX\bC", "ABC", 1, 0},
                                           SameCase{"BackspaceStaysOnItsLine", "AB\rC\b\b", "AB\r", 0, 0},
                                           SameCase{"ControlKeysAreDropped",
                                                    "A\x1b"
                                                    "B\t",
                                                    "AB", 0, 1},
                                           SameCase{"CtrlXIsDroppedAndTypingGoesOn",
                                                    "A\x18"
                                                    "B",
                                                    "AB", 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TextTool, ReturnStartsALineCellHeightAndTwoLower) {
  Typist t;
  ASSERT_TRUE(t.start());
  t.chooseFont(9);  // 8 x 16
  t.type(100, 100, "A\rBC");
  EXPECT_EQ(t.ed().app.feedbackY, 100 + 16 + 2);
  EXPECT_EQ(t.ed().app.feedbackX, 100);
  EXPECT_GT(t.blackIn(100, 118, 115, 133), 0);
  EXPECT_TRUE(t.ed().app.toolIdle);
  EXPECT_FALSE(t.ed().app.keyboardCaptured);
  EXPECT_TRUE(t.run.machine->mouse().cursorVisible());
}

TEST(TextTool, ReturnOnTheLastLineRingsAndTypesOverIt) {
  Typist t;
  ASSERT_TRUE(t.start());
  t.chooseTextTool();
  t.ed().tools.currentFont = font8x8;
  t.ed().tools.autoInvertOn = true;
  const int16_t bottom = t.ed().display.layout.drawBottom;
  const int y = bottom - 8 - 5;
  const long bells = t.bells();
  // That Return gives the keyboard back to the main loop's poll for one pass: a key
  // typed at once would go there, so the next one comes a poll later.
  InputSteps().click(100, y).type("M\r").wait(1).type("M").click(100, y).run(t.run);
  EXPECT_EQ(t.bells(), bells + 1);
  EXPECT_EQ(t.ed().app.feedbackY, y);
  EXPECT_EQ(t.blackIn(100, static_cast<int16_t>(y), 107, static_cast<int16_t>(y + 7)), 0)
      << "the second M exclusive-ored over the first";
}

TEST(TextTool, WrapsAfterTheCellThatComesWithinOneCellOfTheEdge) {
  Typist t(pc::AdapterKind::ega);
  ASSERT_TRUE(t.start());
  t.chooseTextTool();
  t.ed().tools.currentFont = font8x8;
  ASSERT_EQ(t.ed().display.layout.drawRight, 631);
  const long bells = t.bells();
  t.type(8, 100, std::string(77, 'M') + "W");
  EXPECT_EQ(t.bells(), bells + 1);
  EXPECT_GT(t.blackIn(616, 100, 623, 107), 0) << "the 77th character";
  EXPECT_EQ(t.blackIn(624, 100, 631, 107), 0);
  EXPECT_EQ(t.ed().app.feedbackY, 110);
  EXPECT_GT(t.blackIn(8, 110, 15, 117), 0) << "the 78th on the next line";
}

// A click where the first cell would not fit starts no text: a bell; the keyboard is
// taken all the same.
struct RefusedCase {
  const char* name;
  int fromRight, fromBottom;
};
class RefusedStartTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedStartTest, RingsAndStartsNothing) {
  Typist t;
  ASSERT_TRUE(t.start());
  t.chooseFont(11);  // 16 x 32
  const ScreenLayout& l = t.ed().display.layout;
  const long bells = t.bells();
  const std::vector<uint8_t> before = t.area();
  InputSteps().click(l.drawRight - GetParam().fromRight, l.drawBottom - GetParam().fromBottom).run(t.run);
  EXPECT_EQ(t.bells(), bells + 1);
  EXPECT_TRUE(t.ed().app.toolIdle);
  EXPECT_TRUE(t.ed().app.keyboardCaptured);
  EXPECT_TRUE(t.area() == before);
}

INSTANTIATE_TEST_SUITE_P(Edges, RefusedStartTest,
                         ::testing::Values(RefusedCase{"BelowTheLastRow", 300, 31},
                                           RefusedCase{"PastTheRightEdge", 10, 200}),
                         [](const auto& p) { return std::string(p.param.name); });

// Auto Invert off: a finished line is painted in drawColour over its inverted drawing.
struct InvertCase {
  const char* name;
  uint8_t colour, autoInvert;
  bool onBlack;
  int whileTyping, afterwards;  // -1: some black pixels, else the count
};
class AutoInvertTest : public ::testing::TestWithParam<InvertCase> {};

TEST_P(AutoInvertTest, FinishedLine) {
  const InvertCase& c = GetParam();
  Typist t;
  ASSERT_TRUE(t.start());
  if (static_cast<uint8_t>(t.ed().tools.selectedColour) != c.colour) toggleColour(t.ed());
  t.chooseTextTool();
  t.ed().tools.currentFont = font8x8;
  t.ed().tools.autoInvertOn = c.autoInvert;
  if (c.onBlack) t.blackBox(90, 90, 200, 120);
  const int background = t.blackIn(100, 100, 131, 107);
  int typing = 0;
  InputSteps()
      .click(100, 100)
      .type("HHHH")
      .then([&] { typing = t.blackIn(101, 100, 131, 107) - (c.onBlack ? 31 * 8 : 0); })
      .click(100, 100)
      .run(t.run);
  const int after = t.blackIn(100, 100, 131, 107) - background;
  if (c.whileTyping < 0)
    EXPECT_NE(typing, 0);
  else
    EXPECT_EQ(typing, c.whileTyping);
  if (c.afterwards < 0)
    EXPECT_NE(after, 0);
  else
    EXPECT_EQ(after, c.afterwards);
}

INSTANTIATE_TEST_SUITE_P(Colours, AutoInvertTest,
                         ::testing::Values(InvertCase{"OverBlackAutoInvertShowsWhite", 1, 1, true, -1, -1},
                                           InvertCase{"OverBlackTurnsBlack", 1, 0, true, -1, 0},
                                           InvertCase{"WhiteInkOnPaperDisappears", 0, 0, false, -1, 0},
                                           InvertCase{"BlackInkOnPaperStays", 1, 0, false, -1, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TextTool, RightClickOnTheIconBarEndsTheTextOnly) {
  Typist t;
  ASSERT_TRUE(t.start());
  t.chooseTextTool();
  const int pattern = iconLeft(t.ed(), iconPattern) + 18;
  InputSteps().click(100, 100).type("AB").wait(1).click(pattern, 15, InputSteps::right).run(t.run);
  EXPECT_TRUE(t.ed().app.toolIdle);
  EXPECT_EQ(t.ed().tools.boxStyle, 0) << "the release did not reach the pattern icon";
  EXPECT_EQ(t.ed().app.feedbackX, 100);
}

// The hidden mouse moved onto the icon bar while typing: the next key is still typed,
// then the main loop abandons the text as drawn; the keyboard stays taken.
TEST(TextTool, LeavingWhileTypingAbandonsTheLineAsDrawn) {
  Typist t;
  ASSERT_TRUE(t.start());
  t.chooseTextTool();
  t.ed().tools.currentFont = font8x8;
  t.blackBox(90, 90, 200, 120);
  InputSteps().click(100, 100).type("HH").wait(1).move(300, 15).key('H').wait(2).run(t.run);
  EXPECT_TRUE(t.ed().app.toolIdle);
  EXPECT_TRUE(t.ed().app.keyboardCaptured);
  EXPECT_TRUE(t.run.machine->mouse().cursorVisible());
  EXPECT_GT(24 * 8 - t.blackIn(100, 100, 123, 107), 0) << "three inverted characters stay white";
  EXPECT_LT(t.blackIn(116, 100, 123, 107), 64) << "the third one too";
}

// Ctrl-X in the main loop after the text tool has taken the keyboard: it quits only
// once a text has been ended with a button.
struct CtrlXCase {
  const char* name;
  std::function<void(Typist&, InputSteps&)> before;
  bool ends;
};
void PrintTo(const CtrlXCase& c, std::ostream* os) { *os << c.name; }
class CtrlXAfterTextTest : public ::testing::TestWithParam<CtrlXCase> {};

TEST_P(CtrlXAfterTextTest, QuitsOnlyAfterATextEnded) {
  Typist t;
  ASSERT_TRUE(t.start());
  t.chooseTextTool();
  t.ed().tools.currentFont = font8x8;
  InputSteps steps;
  GetParam().before(t, steps);
  steps.move(300, 300).key(0x18, 0x2D).wait(2);
  if (GetParam().ends) {
    EXPECT_THROW(steps.run(t.run), pc::ProgramExit);
  } else {
    steps.run(t.run);
    EXPECT_TRUE(t.ed().app.keyboardCaptured);
  }
}

const auto abandon = [](Typist&, InputSteps& s) {
  s.click(100, 100).type("H").wait(1).move(300, 15).key('H').wait(2);
};

INSTANTIATE_TEST_SUITE_P(
    Texts, CtrlXAfterTextTest,
    ::testing::Values(CtrlXCase{"TextEnded",
                                [](Typist&, InputSteps& s) { s.click(100, 100).type("A").click(100, 100); },
                                true},
                      CtrlXCase{"StartRefused",
                                [](Typist& typist, InputSteps& s) {
                                  s.click(100, typist.ed().display.layout.drawBottom - 2);
                                },
                                false},
                      CtrlXCase{"TextAbandoned", abandon, false},
                      CtrlXCase{"AbandonedThenALaterTextEnded",
                                [](Typist& typist, InputSteps& s) {
                                  abandon(typist, s);
                                  s.click(100, 200).type("A").click(100, 200);
                                },
                                true}),
    [](const auto& p) { return std::string(p.param.name); });

// File, Quit ends the program while the keyboard is still taken.
TEST(TextTool, QuitStillEndsAfterAnAbandonedText) {
  Typist t;
  ASSERT_TRUE(t.start());
  t.chooseTextTool();
  t.ed().tools.currentFont = font8x8;
  InputSteps steps;
  abandon(t, steps);
  const int16_t barLeft = t.ed().display.layout.iconBarLeft;
  const auto itemOf = [&](int16_t menu, int i) {
    const MenuList l = menuList(menu);
    steps.click(barLeft + l.placeX + 40, menuItemRow(l.placeY, static_cast<int16_t>(i)) + 4);
  };
  steps.click(iconLeft(t.ed(), iconFile) + 18, 15);
  itemOf(menuFile, 5);
  itemOf(menuQuit, 0);
  steps.run(t.run);
  EXPECT_TRUE(t.ed().app.keyboardCaptured);
  EXPECT_FALSE(t.ed().app.running);
}

// Fonts that cannot be had: the message, the bell, a click; the font in effect stays
// and the text tool is chosen all the same.
struct BadFontCase {
  const char* name;
  const char* replacement;  // a file of tests/ui/fonts_malformed as C:\ZOL5X7.FNT, or none
};
class BadFontTest : public ::testing::TestWithParam<BadFontCase> {};

TEST_P(BadFontTest, KeepsTheFontInEffect) {
  Typist t;
  const fs::path data = t.run.folder.path() / "data";
  fs::create_directory(data);
  for (const char* f : {"zol8x8.fnt", "zol16x16.fnt"})
    fs::copy_file(testing_support::dataDir() / f, data / f);
  t.run.config.dataDir = data;
  if (GetParam().replacement)
    fs::copy_file(testing_support::sourceDir() / "tests/ui/fonts_malformed" / GetParam().replacement,
                  t.run.folder.path() / "ZOL5X7.FNT");
  ASSERT_TRUE(t.start());
  t.chooseFont(2);
  ASSERT_EQ(t.ed().tools.currentFont, font6x8);
  const long bells = t.bells();
  const char* shown = nullptr;
  InputSteps steps;
  t.fontMenu(steps, {}, 0)
      .wait(2)
      .then([&] { shown = t.ed().app.status.lastText; })
      .click(300, 300)
      .run(t.run);
  EXPECT_STREQ(shown, StatusMessage[21]);
  EXPECT_GT(t.bells(), bells);
  EXPECT_EQ(t.ed().tools.currentFont, font6x8);
  EXPECT_EQ(fontCell(t.ed(), t.ed().tools.currentFont).width, 6);
  EXPECT_EQ(t.ed().app.tool.trackHandler, textTrack);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFontTest,
                         ::testing::Values(BadFontCase{"Missing", nullptr},
                                           BadFontCase{"WidthZero", "width_zero.fnt"},
                                           BadFontCase{"GlyphTooLarge", "glyph_size_255.fnt"},
                                           BadFontCase{"Empty", "empty.fnt"},
                                           BadFontCase{"CutShort", "truncated_body.fnt"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A file font found in the start drive's folder is taken before the data folder's.
TEST(FontMenu, TheStartDrivesFolderComesFirst) {
  Typist t;
  fs::copy_file(testing_support::dataDir() / "zol16x32.fnt", t.run.folder.path() / "ZOL5X7.FNT");
  ASSERT_TRUE(t.start());
  t.chooseFont(0);
  EXPECT_EQ(t.ed().tools.currentFont, 1);
  EXPECT_EQ(fontCell(t.ed(), 1).height, 32);
}

}  // namespace
}  // namespace tess
