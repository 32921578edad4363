#include "ui/scroll_indicators.h"

#include "display/raster.h"
#include "ui/editor.h"
#include "ui/ink.h"

namespace tess {
namespace {

constexpr int16_t thumbPattern = 16;
constexpr int16_t thumbWidth = 120;
constexpr int16_t thumbHeight = 73;

// The program's one floating-point computation: the ratio rounded to single precision
// as the coprocessor stored it, the product formed exactly (as in the coprocessor's
// wider register) and truncated toward zero.
int16_t thumbPosition(int16_t origin, int16_t track, int16_t span) {
  const float ratio = static_cast<float>(track) / static_cast<float>(span);
  return static_cast<int16_t>(static_cast<double>(origin) * static_cast<double>(ratio));
}

}  // namespace

ThumbPositions thumbPositions(const Editor& ed) {
  const ScreenLayout& l = ed.display.layout;
  const Viewport& v = ed.display.viewport;
  const auto w = static_cast<int16_t>(l.drawRight - l.drawLeft);
  const auto h = static_cast<int16_t>(l.drawBottom - l.drawTop);
  return {thumbPosition(v.originX, static_cast<int16_t>(w - 119), static_cast<int16_t>(1263 - w)),
          thumbPosition(v.originY, static_cast<int16_t>(l.maxY - 40 - thumbHeight),
                        static_cast<int16_t>(1241 - h))};
}

void drawScrollIndicators(Editor& ed) {
  const ScreenLayout& l = ed.display.layout;
  const int16_t maxX = l.maxX, maxY = l.maxY;
  // The frames of the indicators are the interface's own: always white.
  drawBox(ed, boxBlackFramed, 8, static_cast<int16_t>(maxY - 4), static_cast<int16_t>(maxX - 1), maxY, 0, interfaceInk(ed));
  drawBox(ed, boxBlackFramed, static_cast<int16_t>(maxX - 7), 40, static_cast<int16_t>(maxX - 1), maxY, 0, interfaceInk(ed));
  hLine(ed, 7, static_cast<int16_t>(maxY - 4), static_cast<int16_t>(maxX - 7), 0xFF);
  drawLine(ed, static_cast<int16_t>(maxX - 7), 39, static_cast<int16_t>(maxX - 7),
           static_cast<int16_t>(maxY - 3), DrawMode::set, Ink::white);
  const ThumbPositions t = thumbPositions(ed);
  drawBox(ed, boxPatternFramed, static_cast<int16_t>(t.p + 7), static_cast<int16_t>(maxY - 4),
          static_cast<int16_t>(t.p + 7 + thumbWidth), maxY, thumbPattern, interfaceInk(ed));
  drawBox(ed, boxPatternFramed, static_cast<int16_t>(maxX - 7), static_cast<int16_t>(40 + t.q), maxX,
          static_cast<int16_t>(40 + t.q + thumbHeight), thumbPattern, interfaceInk(ed));
}

}  // namespace tess
