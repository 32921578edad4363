#include <gtest/gtest.h>

#include <string>

#include "support/editor_screen.h"
#include "pc/dos_stream.h"
#include "support/test_support.h"
#include "ui/editor.h"
#include "ui/font_store.h"
#include "ui/fonts.h"

namespace tess {
namespace {

using testing_support::kAdapters;
using testing_support::EditorScreen;

// A 9 x 2 font in the store as font 7, whose every glyph is
//   row 0: #.#.#.#.#   (AAh 80h)
//   row 1: ########.   (FFh 00h)
void storeNineWideFont(Editor& ed) {
  FontStore& f = ed.app.fonts;
  f.width = 9;
  f.height = 2;
  f.glyphSize = 4;
  for (int c = 0; c < 95; ++c) {
    uint8_t* g = f.bytes.data() + 95 + c * 4;
    g[0] = 0xAA;
    g[1] = 0x80;
    g[2] = 0xFF;
    g[3] = 0x00;
  }
}

struct ModeCase {
  const char* name;
  TextMode mode;
  Ink ink;
  const char* row0;  // pixels 16 to 25 after drawing on ".....#####"
  const char* row1;
};

class DrawTextModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DrawTextModeTest, CombinesGlyphAndBackground) {
  const ModeCase& c = GetParam();
  for (const auto& adapter : kAdapters) {
    EditorScreen s(adapter);
    Editor& ed = s.ed();
    storeNineWideFont(ed);
    for (int y = 20; y < 22; ++y)
      for (int x = 21; x < 26; ++x) s.setPixel(x, y, 0);
    drawText(ed, 16, 20, "A", 7, c.mode, c.ink);
    EXPECT_EQ(s.row(16, 20, 10), c.row0) << adapter.name;
    EXPECT_EQ(s.row(16, 21, 10), c.row1) << adapter.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DrawTextModeTest,
    ::testing::Values(
        // Paint: glyph pixels in the ink, the others unchanged.
        ModeCase{"PaintBlack", TextMode::paint, Ink::black, "#.#.######", "##########"},
        ModeCase{"PaintWhite", TextMode::paint, Ink::white, ".....#.#.#", "........##"},
        // Exclusive-or, or black glyph pixels in black ink.
        ModeCase{"XorInverts", TextMode::exclusiveOr, Ink::white, "#.#.##.#.#", "#####...##"},
        ModeCase{"XorInkBlack", TextMode::exclusiveOr, Ink::black, "#.#.######", "##########"},
        // Opaque: the whole cell, white on black, or black on white in black ink.
        ModeCase{"OpaqueWhiteOnBlack", TextMode::opaque, Ink::white, ".#.#.#.#.#", "........##"},
        ModeCase{"OpaqueBlackOnWhite", TextMode::opaque, Ink::black, "#.#.#.#.##", "########.#"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DrawText, ExclusiveOrTwiceRestores) {
  for (const auto& adapter : kAdapters) {
    EditorScreen s(adapter);
    s.scramble();
    const pc::Frame before = s.frame();
    for (int16_t font : {3, 4, 8}) {
      drawText(s.ed(), 13, 30, "Tessaron II ~!", font, TextMode::exclusiveOr, Ink::white);
      EXPECT_NE(s.frame().pixels, before.pixels) << adapter.name << " font " << font;
      drawText(s.ed(), 13, 30, "Tessaron II ~!", font, TextMode::exclusiveOr, Ink::white);
      EXPECT_EQ(s.frame().pixels, before.pixels) << adapter.name << " font " << font;
    }
  }
}

TEST(DrawText, SpaceIsAnEmptyBuiltInGlyph) {
  EditorScreen s(kAdapters[0]);
  Editor& ed = s.ed();
  s.scramble();
  const pc::Frame before = s.frame();
  const pc::Frame corner = s.frame(0, 0, 40, 40);
  drawText(ed, 40, 40, " ", font8x8, TextMode::paint, Ink::black);
  EXPECT_EQ(s.frame().pixels, before.pixels) << "paint mode leaves the picture";
  drawText(ed, 40, 40, " ", font8x8, TextMode::opaque, Ink::white);
  for (int y = 40; y < 48; ++y) EXPECT_EQ(s.row(40, y, 8), "########") << "opaque draws the background cell";
  EXPECT_EQ(s.frame(0, 0, 40, 40).pixels, corner.pixels);
}

TEST(DrawText, AdvancesByTheCellWidth) {
  for (int16_t font : {3, 4, 8, 11}) {
    EditorScreen s(kAdapters[0]);
    Editor& ed = s.ed();
    FontStore& f = ed.app.fonts;
    f.width = 16;
    f.height = 16;
    f.glyphSize = 32;
    std::fill(f.bytes.begin() + 95, f.bytes.begin() + 95 + 95 * 32, 0x5A);
    const FontCell cell = fontCell(ed, font);
    drawText(ed, 100, 50, "MMx", font, TextMode::opaque, Ink::white);
    for (int y = 50; y < 50 + cell.height; ++y)
      EXPECT_EQ(s.row(100, y, cell.width), s.row(100 + cell.width, y, cell.width)) << font << " row " << y;
    EXPECT_NE(s.row(100 + 2 * cell.width, 50, cell.width * 2), std::string(cell.width * 2, '.')) << font;
    EXPECT_EQ(s.row(100 + 3 * cell.width, 50, 8), "........") << font;
  }
}

TEST(DrawText, CharactersOutsideTheTablesAreBlankCells) {
  EditorScreen s(kAdapters[0]);
  Editor& ed = s.ed();
  storeNineWideFont(ed);
  drawText(ed, 16, 20, "\x7f\x80\x1f", 7, TextMode::opaque, Ink::white);
  for (int y = 20; y < 22; ++y) EXPECT_EQ(s.row(16, y, 28), std::string(27, '#') + ".") << y;
  drawText(ed, 16, 30, "\x7f\xff", font6x8, TextMode::opaque, Ink::white);
  EXPECT_EQ(s.row(16, 30, 13), std::string(12, '#') + ".");
}

// Every glyph of every font as the text tool draws it, from the generated files.
TEST(DrawText, AllFontsSheet) {
  pc::MachineConfig config;
  config.dataDir = testing_support::dataDir();
  testing_support::TempDir folder;
  config.drives['C'] = folder.path();
  EditorScreen s(kAdapters[0], config);
  Editor& ed = s.ed();
  ASSERT_EQ(loadInterfaceFont(ed), 0);
  const struct {
    int16_t number;
    const char* file;
  } fonts[] = {{1, "zol5x7.fnt"},  {2, "zol5x8.fnt"},   {3, nullptr},         {4, nullptr},
               {5, "zolpeig.fnt"}, {6, "zolmicr.fnt"},  {7, "zol8x14.fnt"},   {8, nullptr},
               {9, "zol9x14.fnt"}, {10, "zol8x16.fnt"}, {11, "zol16x16.fnt"}, {12, "zol16x32.fnt"}};
  std::string all;
  for (int c = 32; c <= 126; ++c) all += static_cast<char>(c);
  int16_t y = 2;
  for (const auto& f : fonts) {
    if (f.file) {
      auto stream = pc::DosStream::open(s.machine(), f.file, "rb");
      ASSERT_TRUE(stream) << f.file;
      ASSERT_EQ(loadFontFile(ed, f.number, *stream), 0) << f.file;
    }
    const FontCell cell = fontCell(ed, f.number);
    const std::size_t perLine = static_cast<std::size_t>(636 / cell.width);
    for (std::size_t i = 0; i < all.size(); i += perLine) {
      drawText(ed, 2, y, all.substr(i, perLine).c_str(), f.number, TextMode::exclusiveOr, Ink::white);
      y = static_cast<int16_t>(y + cell.height);
    }
    y = static_cast<int16_t>(y + 2);
  }
  EXPECT_TRUE(testing_support::matchesGolden(s.frame(), "fonts_all"));
}

}  // namespace
}  // namespace tess
