#include "scan/prompt_box.h"

#include "display/raster.h"
#include "ui/editor.h"
#include "ui/fonts.h"

namespace tess {
namespace {

constexpr int16_t vgaLastRow = 479;
constexpr int16_t textWidth = 304;  // 38 characters of the 8 x 8 font

struct Box {
  int16_t left, top, bytes, height;
  int16_t right() const { return static_cast<int16_t>(left + 8 * bytes); }
  int16_t bottom() const { return static_cast<int16_t>(top + height); }
};

// A frame two pixels thick, inverted: columns left+inset to right-inset-2, the
// horizontal lines rowInset rows in from the top and the bottom, the vertical ones
// between them.
void invertFrame(Editor& ed, const Box& b, int16_t inset, int16_t rowInset) {
  const auto x1 = static_cast<int16_t>(b.left + inset);
  const auto x2 = static_cast<int16_t>(b.right() - inset - 2);
  for (const int16_t y :
       {static_cast<int16_t>(b.top + rowInset), static_cast<int16_t>(b.top + rowInset + 1),
        static_cast<int16_t>(b.bottom() - rowInset), static_cast<int16_t>(b.bottom() - rowInset - 1)})
    xorHLine(ed, x1, y, x2, 0xFF);
  for (auto y = static_cast<int16_t>(b.top + rowInset + 2); y <= b.bottom() - rowInset - 2; ++y) {
    blitXor(ed, x1, y, 2, 0xC0);
    blitXor(ed, static_cast<int16_t>(x2 - 1), y, 2, 0xC0);
  }
}

struct PromptLine {
  const char* text;
  int16_t row;  // from the box's top
};

}  // namespace

void drawPromptBox(Editor& ed, PromptPurpose purpose) {
  const ScreenLayout& l = ed.display.layout;
  const auto w = static_cast<int16_t>(l.drawRight - l.drawLeft);
  const auto h = static_cast<int16_t>(l.drawBottom - l.drawTop + 1);
  Box b;
  b.left = static_cast<int16_t>((l.drawLeft + (w + 1) / 5) & ~7);
  b.top = static_cast<int16_t>(l.drawTop + h / 3);
  b.bytes = static_cast<int16_t>((3 * w + 3) / 40);
  b.height = static_cast<int16_t>(h / 3 - (l.maxY == vgaLastRow ? 50 : 0));

  if (purpose == PromptPurpose::condense) fillBytes(ed, b.left, b.top, b.bytes, b.height, 0xFFFF);
  // Outer frame: rows top+7, top+8 and bottom-7, bottom-8, columns left+10, left+11
  // and their mirror; the inner frame 6 pixels further in.
  invertFrame(ed, b, 10, 7);
  invertFrame(ed, b, 16, 12);

  const auto u = static_cast<int16_t>((b.height - 28) / 4);
  const auto v = static_cast<int16_t>(u / 3);
  const bool cga = ed.display.adapter == adapterCga;
  PromptLine lines[3] = {};
  if (purpose == PromptPurpose::scan) {
    if (cga) {
      lines[0] = {"Press the scan button to start scan.", 15};
      lines[1] = {"Click mouse button to stop scan.", 24};
    } else {
      lines[0] = {"Press the scan button to start scan.", static_cast<int16_t>(u - v + 16)};
      lines[1] = {"Hit any key or click mouse button", static_cast<int16_t>(2 * u - v + 16)};
      lines[2] = {"to stop scan.", static_cast<int16_t>(3 * u - v + 16)};
    }
  } else {
    lines[0] = {"Press mouse RB to adjust condense size", static_cast<int16_t>(cga ? 15 : u + v + 16)};
    lines[1] = {"Click mouse LB define condense size", static_cast<int16_t>(cga ? 24 : 3 * u - v + 16)};
  }
  const auto x = static_cast<int16_t>(b.left + (8 * b.bytes - textWidth) / 2 + 8);
  for (const PromptLine& line : lines)
    if (line.text)
      drawText(ed, x, static_cast<int16_t>(b.top + line.row), line.text, font8x8, TextMode::exclusiveOr,
               Ink::white);
}

}  // namespace tess
