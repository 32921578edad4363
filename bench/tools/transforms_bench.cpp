// The in-place transforms on the largest box VGA's drawing area holds (status line
// shown: 624 x 422 pixels): a quarter turn of the largest square, both mirrors, and
// the scaling of the whole area onto itself and of its top-left quarter onto all of
// it. Each is paired in the same run with a plain loop over the same screen, one pixel
// at a time through the raster primitives (ratio = ours / reference). Goal: each of
// ours under 2 ms of processor time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "bench/support/pair.h"
#include "bench/support/world.h"
#include "display/adapter.h"
#include "display/geometry.h"
#include "display/input.h"
#include "display/page.h"
#include "display/raster.h"
#include "tools/mirror.h"
#include "tools/rotate.h"
#include "tools/scale.h"
#include "tools/transform.h"
#include "ui/editor.h"

namespace {

using bench::pair;

// VGA as start-up leaves it, noise in the whole drawing area, which is the box.
struct Box {
  bench::World world;
  tess::Editor* ed = &world.ed();
  int16_t x = 0, y = 0, w = 0, h = 0;  // the box: w x h pixels from (x, y)

  Box() {
    world.startScreen(tess::adapterVga);
    const tess::ScreenLayout& l = ed->display.layout;
    x = l.drawLeft;
    y = l.drawTop;
    w = static_cast<int16_t>(l.drawRight - l.drawLeft + 1);
    h = static_cast<int16_t>(l.drawBottom - l.drawTop + 1);
    uint32_t seed = 7;
    for (int16_t row = y; row < y + h; ++row)
      for (int16_t col = x; col < x + w; col = static_cast<int16_t>(col + 8)) {
        const tess::PixelAddress a = tess::pixelAddress(ed->display, col, row);
        world.mem().write8(a.segment, a.offset, bench::noise(seed));
      }
  }
  tess::Editor& e() { return *ed; }
};

// The references: every pixel read with getPixel and written with a one-pixel run.
std::vector<uint8_t> readPixels(tess::Editor& ed, int x, int y, int w, int h) {
  std::vector<uint8_t> p(static_cast<size_t>(w * h));
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      p[static_cast<size_t>(r * w + c)] =
          static_cast<uint8_t>(tess::getPixel(ed, static_cast<int16_t>(x + c), static_cast<int16_t>(y + r)));
  return p;
}
void putPixel(tess::Editor& ed, int x, int y, int v) {
  tess::blitReplace(ed, static_cast<int16_t>(x), static_cast<int16_t>(y), 1, v ? 0xFF : 0x00);
}

void referenceMirrorH(Box& wd) {
  const auto p = readPixels(wd.e(), wd.x, wd.y, wd.w, wd.h);
  for (int r = 0; r < wd.h; ++r)
    for (int c = 0; c < wd.w; ++c)
      putPixel(wd.e(), wd.x + c, wd.y + r, p[static_cast<size_t>(r * wd.w + wd.w - 1 - c)]);
}
void referenceMirrorV(Box& wd) {
  const auto p = readPixels(wd.e(), wd.x, wd.y, wd.w, wd.h);
  for (int r = 0; r < wd.h; ++r)
    for (int c = 0; c < wd.w; ++c)
      putPixel(wd.e(), wd.x + c, wd.y + r, p[static_cast<size_t>((wd.h - 1 - r) * wd.w + c)]);
}
void referenceRotate(Box& wd, int n) {
  const auto p = readPixels(wd.e(), wd.x, wd.y, n, n);
  for (int r = 0; r < n; ++r)
    for (int k = 0; k < n; ++k)
      putPixel(wd.e(), wd.x + k, wd.y + r, p[static_cast<size_t>((n - 1 - k) * n + r)]);
}
void referenceScale(Box& wd, int sw, int sh) {
  const auto p = readPixels(wd.e(), wd.x, wd.y, sw, sh);
  std::vector<int16_t> cols(static_cast<size_t>(wd.w)), rows(static_cast<size_t>(wd.h));
  tess::scalePositions(static_cast<int16_t>(sw), wd.w, cols);
  tess::scalePositions(static_cast<int16_t>(sh), wd.h, rows);
  for (int r = 0; r < wd.h; ++r)
    for (int c = 0; c < wd.w; ++c)
      putPixel(wd.e(), wd.x + c, wd.y + r,
               p[static_cast<size_t>(rows[static_cast<size_t>(r)] * sw + cols[static_cast<size_t>(c)])]);
}

// The largest square: as tall as the area; saved into the UndoBuffer and turned.
void BM_RotateLargestSquare(benchmark::State& state) {
  Box wd;
  const int16_t n = std::min(wd.w, wd.h);
  const auto side = static_cast<int16_t>(n - 1);
  pair(
      state,
      [&] {
        tess::saveRegion(wd.e(), wd.x, wd.y, side, side, tess::undoRegion(wd.e()));
        tess::rotateQuarter(wd.e(), wd.x, wd.y, side, side, tess::undoRegion(wd.e()));
      },
      [&] { referenceRotate(wd, n); });
}
BENCHMARK(BM_RotateLargestSquare)->Unit(benchmark::kMillisecond);

void BM_MirrorHorizontal(benchmark::State& state) {
  Box wd;
  pair(
      state, [&] { tess::flipHorizontal(wd.e(), wd.x, wd.y, wd.w, wd.h); }, [&] { referenceMirrorH(wd); });
}
BENCHMARK(BM_MirrorHorizontal)->Unit(benchmark::kMillisecond);

void BM_MirrorVertical(benchmark::State& state) {
  Box wd;
  pair(
      state, [&] { tess::flipVertical(wd.e(), wd.x, wd.y, wd.w, wd.h); }, [&] { referenceMirrorV(wd); });
}
BENCHMARK(BM_MirrorVertical)->Unit(benchmark::kMillisecond);

// Arg 1: the whole area onto itself; arg 2: its top-left quarter onto all of it.
void BM_ScaleOntoTheWholeArea(benchmark::State& state) {
  Box wd;
  const auto sw = static_cast<int16_t>(wd.w / state.range(0));
  const auto sh = static_cast<int16_t>(wd.h / state.range(0));
  pair(
      state, [&] { tess::scaleRegion(wd.e(), wd.x, wd.y, sw, sh, wd.x, wd.y, wd.w, wd.h); },
      [&] { referenceScale(wd, sw, sh); });
  state.SetLabel(state.range(0) == 1 ? "same size, in place" : "a quarter enlarged, overlapping");
}
BENCHMARK(BM_ScaleOntoTheWholeArea)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
