#include "tools/scale.h"

#include <algorithm>
#include <array>

#include "tools/detail/transform_rows.h"
#include "ui/editor.h"

namespace tess {
namespace {

// More than any screen is wide or high.
constexpr int16_t maxPositions = rowBufferPixels;

void scaleRowWith(Editor& ed, int16_t sy, int16_t dy, int16_t sx, int16_t sw, int16_t dx, int16_t dw,
                  std::span<const int16_t> columns) {
  RowBuffer source{};
  readRowPixels(ed, sx, sy, sw, source);
  // The same length on both sides takes every source position once, in order.
  if (dw == sw) {
    writeRowPixels(ed, dx, dy, dw, source);
    return;
  }
  RowBuffer made{};
  for (int i = 0, byte = 0; i < dw; i += 8, ++byte) {
    const int n = std::min(8, dw - i);
    unsigned bits = 0;
    for (int b = 0; b < n; ++b) {
      const int c = columns[static_cast<std::size_t>(i + b)];
      bits = bits << 1 | (source[static_cast<std::size_t>(c >> 3)] >> (7 - (c & 7)) & 1u);
    }
    made[static_cast<std::size_t>(byte)] = static_cast<uint8_t>(bits << (8 - n));
  }
  writeRowPixels(ed, dx, dy, dw, made);
}

}  // namespace

void scalePositions(int16_t from, int16_t to, std::span<int16_t> out) {
  if (from <= 0 || to <= 0 || out.size() < static_cast<std::size_t>(to)) return;
  int a = 0;
  int i = 0;
  if (to < from) {
    const int e = from - to;
    for (int d = 0; d < to; ++d) {
      for (;;) {
        a += e;
        if (a < from) break;
        a -= from;
        ++i;  // this source position is skipped
      }
      out[static_cast<std::size_t>(d)] = static_cast<int16_t>(i);
      ++i;
    }
    return;
  }
  const int e = to - from;
  for (int d = 0; d < to; ++d) {
    a += e;
    out[static_cast<std::size_t>(d)] = static_cast<int16_t>(i < from ? i : from - 1);
    if (a >= to)
      a -= to;  // the same source position serves the next one too
    else
      ++i;
  }
}

void scaleRow(Editor& ed, int16_t sy, int16_t dy, int16_t sx, int16_t sw, int16_t dx, int16_t dw) {
  if (!rectangleOnScreen(ed, sx, sy, sw, 1) || !rectangleOnScreen(ed, dx, dy, dw, 1)) return;
  std::array<int16_t, maxPositions> columns{};
  scalePositions(sw, dw, columns);
  scaleRowWith(ed, sy, dy, sx, sw, dx, dw, columns);
}

// Destination row d is made from screen row f(d) = sy + rows[d] and written to
// g(d) = dy + d. Enlarging, g - f never falls as d grows, so the rows whose source lies
// below them come first, top to bottom, then the others bottom to top; shrinking, g - f
// never rises and the source rows strictly increase, so the rows at or above their
// source go first, top to bottom, then the others bottom to top. Either way every
// screen row is read before the destination row on top of it is written.
void scaleRegion(Editor& ed, int16_t sx, int16_t sy, int16_t sw, int16_t sh, int16_t dx, int16_t dy,
                 int16_t dw, int16_t dh) {
  if (!rectangleOnScreen(ed, sx, sy, sw, sh) || !rectangleOnScreen(ed, dx, dy, dw, dh)) return;
  std::array<int16_t, maxPositions> columns{};
  std::array<int16_t, maxPositions> rows{};
  scalePositions(sw, dw, columns);
  scalePositions(sh, dh, rows);
  auto make = [&](int d) {
    scaleRowWith(ed, static_cast<int16_t>(sy + rows[static_cast<std::size_t>(d)]),
                 static_cast<int16_t>(dy + d), sx, sw, dx, dw, columns);
  };
  auto lift = [&](int d) { return dy + d - (sy + rows[static_cast<std::size_t>(d)]); };
  if (dh >= sh) {
    int split = 0;  // the first row at or below its source
    while (split < dh && lift(split) < 0) ++split;
    for (int d = 0; d < split; ++d) make(d);
    for (int d = dh - 1; d >= split; --d) make(d);
    return;
  }
  int first = 0;  // the first row at or above its source
  while (first < dh && lift(first) > 0) ++first;
  for (int d = first; d < dh; ++d) make(d);
  for (int d = first - 1; d >= 0; --d) make(d);
}

}  // namespace tess
