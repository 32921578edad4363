// The page-wide transfers behind the overview and the merges: thinning the whole page
// into the overview, merging a full-width strip at a 3-pixel shift, and inverting the
// page. Each is paired in the same run with a plain pixel-by-pixel loop over the same
// memory, the reference the byte-wise transfers are measured against (ratio = ours /
// reference). Goal: each of ours under 2 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "bench/support/pair.h"
#include "bench/support/world.h"
#include "display/page.h"
#include "pc/machine.h"
#include "scan/bitblt.h"
#include "scan/reduced_image.h"
#include "ui/editor.h"

namespace {

using bench::pair;

// Noise over the page and the ScanBuffer, so that no path profits from blank rows,
// and a full-width strip: 1264-pixel lines, as many as one segment holds.
struct NoisyPage {
  bench::World world;
  tess::Editor* ed = &world.ed();

  explicit NoisyPage(int16_t rowFactor) {
    tess::allocateWorkMemory(*ed, tess::adapterVga);
    ed->app.overviewRowFactor = rowFactor;
    uint32_t seed = 99;
    bench::fillNoise(mem(), pc::Memory::linear(ed->display.work.segment, 0), 3 * 0x10000, seed);
    bench::fillNoise(mem(), pc::Memory::linear(ed->display.work.scanBuffer, 0), 0x10000, seed);
    ed->scan.bufferStrip = {tess::page::bytesPerRow,
                            static_cast<uint16_t>(0x10000 / tess::page::bytesPerRow)};
  }
  pc::Memory& mem() { return world.mem(); }
};

int bitAt(const pc::Memory& mem, uint32_t rowStart, int x) {
  return mem.read8(rowStart + static_cast<uint32_t>(x / 8)) >> (7 - x % 8) & 1;
}
void setBit(pc::Memory& mem, uint32_t rowStart, int x, int v) {
  const uint32_t a = rowStart + static_cast<uint32_t>(x / 8);
  const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
  const uint8_t b = mem.read8(a);
  mem.write8(a, static_cast<uint8_t>(v ? b | bit : b & ~bit));
}

// The references: one pixel at a time through the address space.
void referenceOverview(NoisyPage& w) {
  const int f = w.ed->app.overviewRowFactor;
  const tess::BitImage out{w.ed->display.work.overviewImage, 40, 0xFFFF, 316, 256};
  for (int r = 0, o = 0; r < tess::page::height; r += f, ++o)
    for (int x = 0; x < 316; ++x)
      setBit(w.mem(), out.rowAddress(o), x,
             bitAt(w.mem(), tess::pageRow(w.ed->display.work, static_cast<int16_t>(r)).linear(), 4 * x));
}

void referenceMerge(NoisyPage& w, int rows, int shift) {
  const tess::BitImage strip = tess::scanBufferImage(*w.ed);
  for (int y = 0; y < rows; ++y) {
    const uint32_t to = tess::pageRow(w.ed->display.work, static_cast<int16_t>(y)).linear();
    for (int x = 0; x + shift < tess::page::width; ++x)
      setBit(w.mem(), to, x, bitAt(w.mem(), strip.rowAddress(y), x + shift));
  }
}

void referenceInvert(NoisyPage& w) {
  const uint32_t start = pc::Memory::linear(w.ed->display.work.segment, 0);
  for (uint32_t i = 0; i < 3 * 0x10000; ++i)
    for (int b = 0; b < 8; ++b) setBit(w.mem(), start + i, b, !bitAt(w.mem(), start + i, b));
}

void BM_ThinPageIntoOverview(benchmark::State& state) {
  NoisyPage w(static_cast<int16_t>(state.range(0)));
  pair(
      state,
      [&] {
        benchmark::DoNotOptimize(tess::makeDecimatedCopy(*w.ed, 4, w.ed->app.overviewRowFactor,
                                                         tess::DecimateTarget::overviewImage));
      },
      [&] { referenceOverview(w); });
  state.SetLabel(state.range(0) == 5 ? "5 rows a pixel" : "9 rows a pixel (CGA)");
}
BENCHMARK(BM_ThinPageIntoOverview)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_MergeFullWidthStripShift3(benchmark::State& state) {
  NoisyPage w(5);
  const auto combine = static_cast<tess::Combine>(state.range(0));
  // 82 overview rows of 5: 410 of the strip's 414 lines, all 1264 pixels, shifted by 3.
  pair(
      state,
      [&] { tess::mergeIntoPage(*w.ed, 0, 0, 0, 0, 316, 82, combine, tess::StripSource::scanBuffer, 3, 0); },
      [&] { referenceMerge(w, 410, 3); });
  state.SetLabel(combine == tess::Combine::replace ? "replace" : "overlay");
}
BENCHMARK(BM_MergeFullWidthStripShift3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_InvertWholePage(benchmark::State& state) {
  NoisyPage w(5);
  pair(
      state, [&] { tess::invertPage(*w.ed, 0xFFFF); }, [&] { referenceInvert(w); });
}
BENCHMARK(BM_InvertWholePage)->Unit(benchmark::kMillisecond);

}  // namespace
