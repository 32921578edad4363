/*
 * Walks along a line one pixel at a time and stamps a straight brush at each point. The public
 * functions only settle the direction of the brush; brushLineWith does the walking and paintPoint
 * the stamping.
 */
#include "tools/line_brush.h"

#include <cstdlib>
#include <utility>

#include "ui/editor.h"
#include "ui/ink.h"

namespace tess {
namespace {

enum class Brush { horizontalRuns, verticalRuns };

void paintPoint(Editor& ed, int16_t x, int16_t y, DrawMode mode, int16_t width, Brush brush) {
  // Width 5 covers x - 2 to x + 2. An even width has its extra pixel on the left or upper side: 4
  // covers x - 2 to x + 1.
  const auto half = static_cast<int16_t>(width / 2);
  if (brush == Brush::horizontalRuns) {
    plotRun(ed, static_cast<int16_t>(x - half), y, width, mode, drawInk(ed));
    return;
  }
  for (int16_t k = 0; k < width; ++k) plotRun(ed, x, static_cast<int16_t>(y - half + k), 1, mode, drawInk(ed));
}

void brushLineWith(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2, DrawMode mode, int16_t width,
                   Brush brush) {
  if (x1 == x2 && y1 == y2) return;
  // penTrack narrows its brush near the right edge and can arrive here with zero.
  if (width <= 0) return;
  // Going left to right gives the same pixels whichever end comes first and keeps dx from being
  // negative, so only y needs a sign.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  int16_t dx = static_cast<int16_t>(x2 - x1);
  int16_t dy = static_cast<int16_t>(y2 - y1);
  const int16_t minorStep = dy < 0 ? int16_t{-1} : int16_t{1};
  if (dy < 0) dy = static_cast<int16_t>(-dy);
  const bool steep = dy > dx;
  // From here dx is the longer extent, counted by i, and dy the shorter, counted by j; plot maps
  // them back to x and y.
  if (steep) std::swap(dx, dy);
  auto plot = [&](int16_t i, int16_t j) {
    if (steep)
      paintPoint(ed, static_cast<int16_t>(x1 + j), static_cast<int16_t>(y1 + minorStep * i), mode, width,
                 brush);
    else
      paintPoint(ed, static_cast<int16_t>(x1 + i), static_cast<int16_t>(y1 + minorStep * j), mode, width,
                 brush);
  };
  plot(0, 0);
  // From (0,0) to (4,2), e starts at 0 and alternates between 4 and 0, which gives (0,0), (1,0),
  // (2,1), (3,1), (4,2).
  auto e = static_cast<int16_t>(2 * dy - dx);
  int16_t j = 0;
  for (int16_t i = 1; i <= dx; ++i) {
    // A tie takes no minor step.
    const bool minor = e > 0;
    if (minor) ++j;
    plot(i, j);
    e = static_cast<int16_t>(e + (minor ? 2 * (dy - dx) : 2 * dy));
  }
}

}  // namespace

void brushLineH(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2, DrawMode mode, int16_t width) {
  brushLineWith(ed, x1, y1, x2, y2, mode, width, Brush::horizontalRuns);
}

void brushLineV(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2, DrawMode mode, int16_t width) {
  brushLineWith(ed, x1, y1, x2, y2, mode, width, Brush::verticalRuns);
}

void brushLine(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2, DrawMode mode, int16_t width) {
  // Runs laid along a flat line would overlap and leave it thin, so the brush stands across it.
  // Exactly 45 degrees takes the horizontal runs.
  if (std::abs(x2 - x1) > std::abs(y2 - y1))
    brushLineV(ed, x1, y1, x2, y2, mode, width);
  else
    brushLineH(ed, x1, y1, x2, y2, mode, width);
}

}  // namespace tess
