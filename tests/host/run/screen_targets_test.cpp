#include "host/run/screen_targets.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "pc/frame.h"

namespace {

using host::MouseLimits;
using host::OpenList;
using host::TargetPoint;

pc::Frame blackScreen(int w, int h) {
  pc::Frame f;
  f.width = w;
  f.height = h;
  f.graphics = true;
  f.pixels.assign(static_cast<size_t>(w) * h, 0);
  return f;
}

void set(pc::Frame& f, int x, int y, bool white) { f.pixels[static_cast<size_t>(y) * f.width + x] = white; }

// A list as the program draws it at (x, y), W x H: white lines along the top and the
// bottom, the sides; the mouse limits it sets while open.
MouseLimits drawList(pc::Frame& f, int x, int y, int w, int h) {
  for (int c = x + 3; c <= x + w - 3; ++c) {
    set(f, c, y, true);
    set(f, c, y + h, true);
  }
  for (int r = y + 2; r <= y + h - 2; ++r) {
    set(f, x, r, true);
    set(f, x + w, r, true);
  }
  return {x + 1, x + w - 1, y + 2, y + h - 2};
}

// A font whose every glyph differs in its first two rows.
std::array<uint8_t, 94 * 8> testGlyphs() {
  std::array<uint8_t, 94 * 8> g{};
  for (int i = 0; i < 94; ++i) {
    g[static_cast<size_t>(i * 8)] = static_cast<uint8_t>(((i % 63) + 1) << 2);
    g[static_cast<size_t>(i * 8 + 1)] = static_cast<uint8_t>(((i / 63) + 1) << 2);
    g[static_cast<size_t>(i * 8 + 5)] = 0xFC;
  }
  return g;
}

void drawLabel(pc::Frame& f, const OpenList& l, int item, const std::string& text,
               const std::array<uint8_t, 94 * 8>& glyphs) {
  const int top = l.y + 2 + 10 * item;
  for (size_t k = 0; k < text.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    for (int r = 0; r < 8; ++r) {
      const uint8_t bits = c > 32 ? glyphs[static_cast<size_t>((c - 33) * 8 + r)] : 0;
      for (int b = 0; b < 6; ++b) set(f, l.x + 28 + 6 * static_cast<int>(k) + b, top + r, bits & (0x80 >> b));
    }
  }
}

// The program's highlight: rows top - 1 to top + 8 from x + 28 to x + W - 10 inverted.
void highlight(pc::Frame& f, const OpenList& l, int item) {
  const int top = l.y + 2 + 10 * item;
  for (int r = top - 1; r <= top + 8; ++r)
    for (int c = l.x + 28; c <= l.x + l.width - 10; ++c) set(f, c, r, !f.at(c, r));
}

struct IconCase {
  const char* name;
  int screenWidth;
  int icon;
  TargetPoint at;
};

class IconPoints : public ::testing::TestWithParam<IconCase> {};

TEST_P(IconPoints, AreTheMiddleOfTheCell) {
  EXPECT_EQ(host::iconPoint(GetParam().screenWidth, GetParam().icon), GetParam().at);
}

// The bar starts at 110 on the 640-wide screens, at 150 on Hercules' 720.
INSTANTIATE_TEST_SUITE_P(Bars, IconPoints,
                         ::testing::Values(IconCase{"vgaFirst", 640, 0, {128, 15}},
                                           IconCase{"vgaScan", 640, 1, {163, 15}},
                                           IconCase{"vgaLast", 640, 12, {548, 15}},
                                           IconCase{"herculesFirst", 720, 0, {168, 15}},
                                           IconCase{"herculesTools", 720, 10, {518, 15}}),
                         [](const auto& p) { return std::string(p.param.name); });

struct ListCase {
  const char* name;
  int x, y, chars, items;
};

class OpenLists : public ::testing::TestWithParam<ListCase> {};

TEST_P(OpenLists, AreFoundFromTheMouseLimits) {
  const ListCase& c = GetParam();
  pc::Frame f = blackScreen(640, 480);
  const int w = 7 * c.chars + 22, h = 10 * c.items + 2;
  const MouseLimits limits = drawList(f, c.x, c.y, w, h);
  const sys::Result<OpenList> l = host::findOpenList(f, limits);
  ASSERT_TRUE(l) << l.error();
  EXPECT_EQ(l->x, c.x);
  EXPECT_EQ(l->y, c.y);
  EXPECT_EQ(l->width, w);
  EXPECT_EQ(l->height, h);
  EXPECT_EQ(l->items, c.items);
  // The last item's point lies inside the limits, on its own line.
  const TargetPoint last = host::itemPoint(*l, c.items - 1);
  EXPECT_GE(last.y, limits.minY);
  EXPECT_LE(last.y, limits.maxY);
  EXPECT_EQ((last.y - (c.y + 2)) / 10, c.items - 1);
  EXPECT_GE(last.x, limits.minX);
  EXPECT_LE(last.x, limits.maxX);
}

// The Scan list (13 wide, 3 items), the Print list (18, 12), the File list (26, 12),
// the quit confirmation (8, 2).
INSTANTIATE_TEST_SUITE_P(Lists, OpenLists,
                         ::testing::Values(ListCase{"scan", 145, 32, 13, 3}, ListCase{"print", 215, 32, 18, 12},
                                           ListCase{"file", 110, 32, 26, 12}, ListCase{"quit", 150, 70, 8, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OpenLists, AreNotFoundWhereTheMouseIsFreeOrNoFrameIsDrawn) {
  pc::Frame f = blackScreen(640, 480);
  const struct {
    const char* what;
    MouseLimits limits;
  } cases[] = {
      {"the whole screen", {0, 639, 0, 479}},
      {"a list's size without its frame", {146, 146 + 111 - 2, 34, 34 + 32 - 4}},
      {"nothing", {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const sys::Result<OpenList> l = host::findOpenList(f, c.limits);
    ASSERT_FALSE(l) << c.what;
    EXPECT_EQ(l.error(), "no list is open") << c.what;
  }
  // A frame with a gap in its top line is no list either.
  MouseLimits limits = drawList(f, 145, 32, 7 * 13 + 22, 32);
  set(f, 200, 32, false);
  EXPECT_FALSE(host::findOpenList(f, limits));
}

TEST(ItemLabels, ReadAsDrawnHighlightedOrNot) {
  const auto glyphs = testGlyphs();
  pc::Frame f = blackScreen(640, 480);
  const int w = 7 * 18 + 22;
  const sys::Result<OpenList> l = host::findOpenList(f, drawList(f, 215, 32, w, 10 * 3 + 2));
  ASSERT_TRUE(l) << l.error();
  // A label longer than the list's width in characters runs on under the frame's
  // edge, past the highlight's end.
  const std::string labels[] = {"Epson  9 Pins", "Epson 24 Pins", "Quadruple Density 24"};
  for (int i = 0; i < 3; ++i) drawLabel(f, *l, i, labels[i], glyphs);
  highlight(f, *l, 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(host::itemLabel(f, *l, i, glyphs), labels[i]) << i;
  // A cell that is no glyph reads as '?'.
  set(f, l->x + 28 + 3 * 6 + 5, l->y + 2 + 7, true);
  EXPECT_EQ(host::itemLabel(f, *l, 0, glyphs), "Eps?n  9 Pins");
}

TEST(ItemLabels, MatchInEitherCaseWithoutCountingBlanks) {
  const struct {
    const char* label;
    const char* text;
    bool match;
  } cases[] = {
      {"Epson  9 Pins", "Epson 9 Pins", true},  {"Epson  9 Pins", "epson 9 pins", true},
      {"Single Density  (  60 DPI )", "single density (60 dpi)", true},
      {"Epson 24 Pins", "Epson 9 Pins", false}, {"Line", "Lines", false},
      {"Left  Image", "Left Image", true},
  };
  for (const auto& c : cases) EXPECT_EQ(host::labelMatches(c.label, c.text), c.match) << c.label << " / " << c.text;
}

}  // namespace
