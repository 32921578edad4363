#include "ui/icon_bar.h"

#include "display/input.h"
#include "display/raster.h"
#include "ui/editor.h"
#include "ui/messages.h"

namespace tess {
namespace {

// Lies between the width sample (rows 4 to 15) and the swatch (rows 20 to 27).
constexpr int16_t hoverWidthLastRow = 17;

}  // namespace

int16_t iconLeft(const Editor& ed, int16_t icon) {
  return static_cast<int16_t>(ed.display.layout.iconBarLeft + iconPitch * icon);
}

int16_t iconAt(const Editor& ed, int16_t x) {
  const int16_t left = ed.display.layout.iconBarLeft;
  // Columns left + 3 to left + 37 give 0 and left + 38 gives 1, so the gap after a cell counts
  // with the icon before it.
  return x > left + 3 ? static_cast<int16_t>((x - left - 3) / iconPitch) : int16_t{0};
}

int16_t iconHoverMessage(int16_t icon, int16_t y) {
  if (icon == iconWidthColour) return y <= hoverWidthLastRow ? widthMessage : colourMessage;
  if (icon == iconPattern) return patternMessage;
  return icon;
}

void toggleIconHighlight(Editor& ed, int16_t icon) {
  if (icon == -1) return;
  const int16_t x = iconLeft(ed, icon);
  hideMouse(ed);
  for (int16_t y = 4; y <= 29; ++y)
    xorHLine(ed, static_cast<int16_t>(x + 4), y, static_cast<int16_t>(x + 33), 0xFF);
  showMouse(ed);
}

void highlightIcon(Editor& ed, int16_t icon) {
  // Without this test the same icon would be inverted twice, a needless flicker.
  if (icon == ed.app.highlightedIcon) return;
  toggleIconHighlight(ed, ed.app.highlightedIcon);
  toggleIconHighlight(ed, icon);
  ed.app.highlightedIcon = static_cast<int8_t>(icon);
}

void drawWidthSample(Editor& ed, int16_t lineWidth) {
  const int16_t x = iconLeft(ed, iconWidthColour);
  const int16_t w = lineWidth;
  hideMouse(ed);
  for (int16_t y = 4; y <= 15; ++y)
    hLine(ed, static_cast<int16_t>(x + 4), y, static_cast<int16_t>(x + 33), 0x00);
  for (auto k = static_cast<int16_t>(-(w / 2)); k <= w - w / 2 - 1; ++k)
    hLine(ed, static_cast<int16_t>(x + 9), static_cast<int16_t>(10 + k), static_cast<int16_t>(x + 29), 0xFF);
  showMouse(ed);
}

void drawColourSwatch(Editor& ed, Ink colour) {
  const int16_t x = iconLeft(ed, iconWidthColour);
  const uint8_t v = colour == Ink::black ? 0x00 : 0xFF;
  hideMouse(ed);
  for (int16_t y = 20; y <= 27; ++y)
    hLine(ed, static_cast<int16_t>(x + 7), y, static_cast<int16_t>(x + 30), v);
  showMouse(ed);
}

}  // namespace tess
