// The region fill through the Fill tool, against a plain 4-connected flood fill of the
// screen as the reference; the span stack's bound on the worst regions; the snapshot
// and the stack never reach the page.
#include "tools/fill.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "display/page.h"
#include "display/patterns.h"
#include "support/editor_screen.h"
#include "tools_fixture.h"

namespace tess {
namespace {

constexpr uint8_t left = pc::mouse::leftButton;

// The screen as pixels (1 white), the drawing area's bounds, and what a fill of the
// region around a point with a pattern must leave.
struct Picture {
  ScreenLayout l;
  std::vector<uint8_t> px;
  int at(int x, int y) const { return px[static_cast<size_t>(y * (l.maxX + 1) + x)]; }
  uint8_t& at(int x, int y) { return px[static_cast<size_t>(y * (l.maxX + 1) + x)]; }

  Picture filled(int sx, int sy, int pattern, uint8_t colour) const {
    Picture out = *this;
    const int seed = at(sx, sy);
    std::vector<uint8_t> seen(px.size(), 0);
    std::deque<std::pair<int, int>> todo{{sx, sy}};
    while (!todo.empty()) {
      const auto [x, y] = todo.front();
      todo.pop_front();
      if (x < l.drawLeft || x > l.drawRight || y < l.drawTop || y > l.drawBottom) continue;
      const size_t i = static_cast<size_t>(y * (l.maxX + 1) + x);
      if (seen[i] || at(x, y) != seed) continue;
      seen[i] = 1;
      uint8_t b = FillPatterns[static_cast<size_t>(pattern)][static_cast<size_t>(y % 8)];
      if (colour == 1) b = static_cast<uint8_t>(~b);
      out.at(x, y) = static_cast<uint8_t>(b >> (7 - x % 8) & 1);
      todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    return out;
  }
};

void blackFrame(Editor& e, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  hLine(e, x1, y1, x2, 0x00);
  hLine(e, x1, y2, x2, 0x00);
  for (int16_t y = y1; y <= y2; ++y) {
    blitReplace(e, x1, y, 1, 0x00);
    blitReplace(e, x2, y, 1, 0x00);
  }
}

// The first few pixels where two pictures differ, between the icon bar and the
// status line (the readout and the prompt change as the tool is used).
std::string differences(const Picture& a, const Picture& b) {
  std::string out;
  int n = 0;
  for (int y = iconBarBottom + 1; y <= a.l.drawBottom + 1; ++y)
    for (int x = 0; x <= a.l.maxX; ++x)
      if (a.at(x, y) != b.at(x, y) && n++ < 5)
        out += "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(a.at(x, y)) + " ";
  return n == 0 ? out : out + "... " + std::to_string(n) + " pixels";
}

class FillTest : public testing::ToolsTest {
 protected:
  Picture picture() {
    Picture p{ed().display.layout, {}};
    for (int16_t y = 0; y <= p.l.maxY; ++y)
      for (int16_t x = 0; x <= p.l.maxX; ++x) p.px.push_back(static_cast<uint8_t>(getPixel(ed(), x, y)));
    return p;
  }
  void chooseFill(uint8_t pattern, uint8_t colour = 1) {
    if (static_cast<uint8_t>(ed().tools.selectedColour) != colour) toggleColour(ed());
    chooseDrawingTool(ed(), toolFill);
    ed().tools.patternIndex = pattern;
  }
  void frame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { blackFrame(ed(), x1, y1, x2, y2); }
  void fillAt(int x, int y) {
    pass(x, y);
    pass(x, y, left);
    pass(x, y);
  }
};

struct RegionCase {
  const char* name;
  std::function<void(Editor&)> draw;
  int x, y;
  uint8_t pattern, colour;
};

class FillRegionTest : public FillTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(FillRegionTest, FillsTheConnectedRegionOnly) {
  const RegionCase& c = GetParam();
  c.draw(ed());
  chooseFill(c.pattern, c.colour);
  const Picture expected = picture().filled(c.x, c.y, c.pattern, c.colour);
  fillAt(c.x, c.y);
  EXPECT_EQ(differences(picture(), expected), "");
  EXPECT_TRUE(ed().app.undoArmed);
}

const RegionCase RegionCases[] = {
    {"OpenArea", [](Editor&) {}, 300, 200, 5, 1},
    {"InsideAClosedFrame", [](Editor& e) { blackFrame(e, 100, 100, 200, 180); }, 150, 140, 12, 1},
    {"OutsideAClosedFrame", [](Editor& e) { blackFrame(e, 100, 100, 200, 180); }, 50, 60, 3, 1},
    {"BetweenNestedFrames",
     [](Editor& e) {
       blackFrame(e, 100, 100, 300, 260);
       blackFrame(e, 150, 140, 250, 220);
     },
     120, 120, 16, 1},
    {"SolidBlackWithPattern19", [](Editor& e) { blackFrame(e, 100, 100, 200, 180); }, 150, 140, 19, 1},
    {"WhiteOnAFrameDrawnBlack", [](Editor& e) { blackFrame(e, 100, 100, 200, 180); }, 100, 150, 19, 0},
    {"CornerTouchIsNotConnected",
     [](Editor& e) {
       blackFrame(e, 100, 100, 140, 140);
       blackFrame(e, 141, 141, 180, 180);
     },
     100, 120, 19, 0},
    {"PocketAlongTheRightEdge",
     [](Editor& e) {
       const ScreenLayout& l = e.display.layout;
       // A wall one pixel left of the edge, open at its bottom: the edge column is a
       // one-pixel pocket.
       for (int16_t y = 60; y <= 300; ++y) blitReplace(e, static_cast<int16_t>(l.drawRight - 1), y, 1, 0x00);
     },
     300, 200, 19, 1},
    {"ShapesOfEveryKind",
     [](Editor& e) {
       // Overhangs to both sides, so that runs reach past their parent spans.
       blackFrame(e, 100, 100, 300, 260);
       hLine(e, 140, 150, 300, 0x00);
       hLine(e, 100, 200, 260, 0x00);
       for (int16_t y = 100; y <= 180; y = static_cast<int16_t>(y + 3)) hLine(e, 200, y, 220, 0x00);
     },
     250, 120, 14, 1},
};
INSTANTIATE_TEST_SUITE_P(Regions, FillRegionTest, ::testing::ValuesIn(RegionCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FillTest, SamePatternFromAnyClickPoint) {
  frame(100, 100, 200, 180);
  chooseFill(5);
  fillAt(110, 110);
  const std::vector<uint8_t> first = drawingArea();
  run.ed->reset();
  ASSERT_FALSE(run.start().has_value());
  frame(100, 100, 200, 180);
  chooseFill(5);
  fillAt(187, 171);
  EXPECT_EQ(drawingArea(), first);
}

TEST_F(FillTest, ChoosingFillTurnsFrameStyleIntoPattern) {
  ASSERT_EQ(ed().tools.boxStyle, 0);
  chooseFill(0);
  EXPECT_EQ(ed().tools.boxStyle, 1);
}

// The whole empty drawing area on every adapter, with the status line shown and not.
struct AdapterCase {
  const char* name;
  pc::AdapterKind kind;
};
class WholeAreaFillTest : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(WholeAreaFillTest, FillsEveryPixel) {
  for (const uint8_t statusShown : {0, 1}) {
    testing::EditorRun r(GetParam().kind);
    ASSERT_FALSE(r.start().has_value());
    Editor& e = *r.ed;
    if (e.app.statusLineShown != statusShown) toggleStatusLine(e);
    chooseDrawingTool(e, toolFill);
    e.tools.patternIndex = 19;
    const ScreenLayout& l = e.display.layout;
    for (const uint8_t b : {uint8_t{0}, left, uint8_t{0}}) {
      r.mouse(l.maxX / 2, (l.drawTop + l.drawBottom) / 2, b);
      mainLoopPass(e);
    }
    int white = 0;
    for (int16_t y = l.drawTop; y <= l.drawBottom; ++y)
      for (int16_t x = l.drawLeft; x <= l.drawRight; ++x) white += getPixel(e, x, y);
    EXPECT_EQ(white, 0) << "status line " << int{statusShown};
    EXPECT_EQ(getPixel(e, l.drawLeft - 1, l.drawTop), 1);
    EXPECT_EQ(getPixel(e, l.drawRight + 1, l.drawBottom), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, WholeAreaFillTest,
                         ::testing::Values(AdapterCase{"Vga", pc::AdapterKind::vga},
                                           AdapterCase{"Ega", pc::AdapterKind::ega},
                                           AdapterCase{"Cga", pc::AdapterKind::cga},
                                           AdapterCase{"Hercules", pc::AdapterKind::hercules}),
                         [](const auto& p) { return std::string(p.param.name); });

// Regions that need more spans than the stack holds: the fill ends, paints nothing
// outside the region, and writes nothing of WorkMemory but the stack and the snapshot.
class WorstFillTest : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(WorstFillTest, EndsCleanlyWhenTheStackIsFull) {
  testing::EditorRun r(GetParam().kind);
  ASSERT_FALSE(r.start().has_value());
  Editor& e = *r.ed;
  const ScreenLayout& l = e.display.layout;
  // Every other column black on every other row, the rows between white: all white
  // pixels are one region of one-pixel teeth, and every tooth is a span.
  for (int16_t y = l.drawTop; y <= l.drawBottom; y = static_cast<int16_t>(y + 2))
    for (int16_t x = l.drawLeft; x <= l.drawRight; x = static_cast<int16_t>(x + 8))
      blitReplace(e, x, y, 8, 0x55);
  Picture before{l, {}};
  for (int16_t y = 0; y <= l.maxY; ++y)
    for (int16_t x = 0; x <= l.maxX; ++x) before.px.push_back(static_cast<uint8_t>(getPixel(e, x, y)));

  auto& mem = r.machine->memory();
  const uint32_t base = pc::Memory::linear(e.display.work.segment, 0);
  const uint32_t stackStart = base + 16u * fillStack::rowsOffset;
  const uint32_t stackEnd = base + 16u * fillStack::rightsOffset + fillStack::arrayBytes;
  const uint32_t undoStart = pc::Memory::linear(e.display.work.undoBuffer, 0);
  const uint32_t workEnd = base + 16u * workMemory::paragraphs;
  std::vector<uint8_t> work(workEnd - base);
  for (uint32_t a = base; a < workEnd; ++a) mem.write8(a, static_cast<uint8_t>(a * 7 + 3));
  mem.readBlock(base, work.data(), work.size());
  fillPage(e, 0xFFFF);
  mem.readBlock(base, work.data(), page::banks * 0x10000u);

  chooseDrawingTool(e, toolFill);
  e.tools.patternIndex = 19;
  for (const uint8_t b : {uint8_t{0}, left, uint8_t{0}}) {
    r.mouse(l.drawLeft + 1, l.drawTop + 1, b);
    mainLoopPass(e);
  }

  const Picture full = before.filled(l.drawLeft + 1, l.drawTop + 1, 19, 1);
  int filled = 0, unfilled = 0, wrong = 0;
  for (int y = 0; y <= l.maxY; ++y)
    for (int x = 0; x <= l.maxX; ++x) {
      const int now = getPixel(e, static_cast<int16_t>(x), static_cast<int16_t>(y));
      if (full.at(x, y) == before.at(x, y)) {
        wrong += now != before.at(x, y) && y > iconBarBottom ? 1 : 0;
      } else {
        filled += now == full.at(x, y) ? 1 : 0;
        unfilled += now == before.at(x, y) ? 1 : 0;
      }
    }
  EXPECT_EQ(wrong, 0) << "pixels outside the region changed";
  EXPECT_GT(filled, 0);
  EXPECT_GT(unfilled, 0) << "the stack was expected to run full";

  for (uint32_t a = base; a < workEnd; ++a) {
    const bool mayChange = (a >= stackStart && a < stackEnd) || (a >= undoStart && a < undoStart + 0x10000);
    if (!mayChange && mem.read8(a) != work[a - base]) {
      ADD_FAILURE() << "WorkMemory changed at offset " << (a - base);
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, WorstFillTest,
                         ::testing::Values(AdapterCase{"Vga", pc::AdapterKind::vga},
                                           AdapterCase{"Hercules", pc::AdapterKind::hercules}),
                         [](const auto& p) { return std::string(p.param.name); });

// While a region fill runs, painted pixels are marked in the snapshot (the saveRect
// layout of the drawing area) with the opposite of the seed value.
TEST(FillSnapshot, MarksPaintedPixels) {
  testing_support::EditorScreen s(testing_support::kAdapters[0]);
  Editor& ed = s.ed();
  auto& mem = s.machine().memory();
  const uint16_t seg = ed.display.work.undoBuffer;
  const int16_t x0 = ed.display.layout.drawLeft, y0 = ed.display.layout.drawTop;
  for (uint8_t seed : {1, 0}) {
    mem.fill(pc::Memory::linear(seg, 0), seed ? 0xFF : 0x00, 0x10000);
    ed.tools.fillSeedValue = seed;
    markFillSnapshot(ed, static_cast<int16_t>(x0 + 5), static_cast<int16_t>(x0 + 17),
                     static_cast<int16_t>(y0 + 2));
    const uint32_t row = pc::Memory::linear(seg, 2 * 128);
    const uint8_t marked = seed ? 0x00 : 0xFF, kept = seed ? 0xFF : 0x00;
    EXPECT_EQ(mem.read8(row), static_cast<uint8_t>(seed ? 0xF8 : 0x07));
    EXPECT_EQ(mem.read8(row + 1), marked);
    EXPECT_EQ(mem.read8(row + 2), static_cast<uint8_t>(seed ? 0x3F : 0xC0));
    EXPECT_EQ(mem.read8(row + 3), kept);
    EXPECT_EQ(mem.read8(row - 128), kept);
  }
}

}  // namespace
}  // namespace tess
