// The stitching steps a user waits on: one poll's redraw of the placement drag (the
// overview restored, the part drawn, the detail panel refreshed), one poll's redraw
// of the fine-adjustment panel, a condense of the whole page (dropping every fifth
// column and row) and a merge of a full 512-pixel strip. Each is paired in the same
// run with a pixel-by-pixel loop over the same memory (ratio = ours / reference).
// Goals: each poll under 1 ms, the condense under 10 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "app/startup.h"
#include "bench/support/pair.h"
#include "bench/support/world.h"
#include "display/adapter.h"
#include "display/page.h"
#include "pc/machine.h"
#include "scan/bitblt.h"
#include "scan/fine_adjust.h"
#include "scan/merge_dialogue.h"
#include "scan/overview.h"
#include "scan/reduced_image.h"
#include "ui/editor.h"

namespace {

using bench::pair;

// VGA with noise over the page and the ScanBuffer, a 512-pixel strip placed mid-page
// in the overview.
struct Placement {
  bench::World world;
  tess::Editor* ed = &world.ed();

  Placement() {
    world.startScreen(tess::adapterVga);
    uint32_t seed = 7;
    bench::fillNoise(mem(), pc::Memory::linear(ed->display.work.segment, 0), 3 * 0x10000, seed);
    bench::fillNoise(mem(), pc::Memory::linear(ed->display.work.scanBuffer, 0), 0x10000, seed);
    // A 512-pixel strip filling the ScanBuffer, selected whole and placed mid-page.
    ed->scan.bufferStrip = {64, 1024};
    tess::placeOverview(*ed, tess::OverviewLayout::left);
    tess::buildOverview(*ed);
    tess::makeStripPreview(*ed, tess::StripSource::scanBuffer);
    tess::drawOverviewFrame(*ed);
    const tess::OverviewFrame& f = ed->scan.overview;
    tess::saveScreenRect(*ed, static_cast<int16_t>(f.x0 - 8), static_cast<int16_t>(f.y0 - 8), 41,
                         static_cast<int16_t>(f.height + 11));
    tess::MergeState& m = ed->scan.merge;
    m.source = 0;
    m.previewWidth = 128;
    m.previewHeight = static_cast<int16_t>(ed->scan.preview.rows);
    m.partWidth = 124;
    m.partHeight = 200;
    m.selectedX = 4;
  }
  pc::Memory& mem() { return world.mem(); }
};

int bitAt(const pc::Memory& mem, uint32_t a, int x) {
  return mem.read8(a + static_cast<uint32_t>(x / 8)) >> (7 - x % 8) & 1;
}
void setBit(pc::Memory& mem, uint32_t a, int x, int v) {
  a += static_cast<uint32_t>(x / 8);
  const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
  const uint8_t b = mem.read8(a);
  mem.write8(a, static_cast<uint8_t>(v ? b | bit : b & ~bit));
}

// The references move the same pixels one at a time.
uint32_t screenRowAt(Placement&, int y) { return pc::Memory::linear(0xA000, static_cast<uint16_t>(y * 80)); }

void referencePlacement(Placement& w) {
  const tess::OverviewFrame& f = w.ed->scan.overview;
  const tess::BitImage preview = tess::stripPreviewImage(*w.ed);
  for (int y = 0; y < 200 && y < preview.rows; ++y)
    for (int x = 0; x < 124; ++x)
      setBit(w.mem(), screenRowAt(w, f.y0 + 20 + y), f.x0 + 100 + x,
             bitAt(w.mem(), preview.rowAddress(y), x + 4));
}

void referencePanel(Placement& w) {
  const tess::DetailPanel p = tess::detailPanel(*w.ed);
  const tess::BitImage page = tess::pageImage(*w.ed), strip = tess::scanBufferImage(*w.ed);
  for (int y = 0; y < p.rows * 5; ++y)
    for (int x = 0; x < 112; ++x) {
      setBit(w.mem(), screenRowAt(w, p.y + y), p.x + x, bitAt(w.mem(), page.rowAddress(100 + y), 288 + x));
      setBit(w.mem(), screenRowAt(w, p.y + y), p.x + 112 + x, bitAt(w.mem(), strip.rowAddress(y), 16 + x));
    }
}

void referenceCondense(Placement& w) {
  const tess::BitImage page = tess::pageImage(*w.ed);
  const uint32_t out = pc::Memory::linear(w.ed->display.work.reducedImage, 0);
  for (int y = 0, o = 0; y < tess::page::height; ++y) {
    if ((y + 1) % 5 == 0) continue;
    const uint32_t row = out + static_cast<uint32_t>((o % 516) * 127 + (o / 516) * 0x10000);
    for (int x = 0, k = 0; x < tess::page::width; ++x)
      if ((x + 1) % 5 != 0) setBit(w.mem(), row, k++, bitAt(w.mem(), page.rowAddress(y), x));
    ++o;
  }
}

void referenceMerge(Placement& w) {
  const tess::BitImage page = tess::pageImage(*w.ed), strip = tess::scanBufferImage(*w.ed);
  for (int y = 0; y < strip.rows; ++y)
    for (int x = 0; x < 512; ++x)
      setBit(w.mem(), page.rowAddress(100 + y), 402 + x, bitAt(w.mem(), strip.rowAddress(y), x));
}

void BM_PlacementDragPoll(benchmark::State& state) {
  Placement w;
  const tess::OverviewFrame f = w.ed->scan.overview;
  int16_t step = 0;
  pair(
      state,
      [&] {
        step = static_cast<int16_t>((step + 1) % 64);
        tess::drawPlacement(*w.ed, static_cast<int16_t>(f.x0 + 40 + step), static_cast<int16_t>(f.y0 + 20));
      },
      [&] { referencePlacement(w); });
}
BENCHMARK(BM_PlacementDragPoll)->Unit(benchmark::kMillisecond);

void BM_FineAdjustPanelPoll(benchmark::State& state) {
  Placement w;
  const tess::OverviewFrame f = w.ed->scan.overview;
  tess::drawPlacement(*w.ed, static_cast<int16_t>(f.x0 + 100), static_cast<int16_t>(f.y0 + 20));
  pair(
      state, [&] { tess::refreshDetailPanel(*w.ed); }, [&] { referencePanel(w); });
}
BENCHMARK(BM_FineAdjustPanelPoll)->Unit(benchmark::kMillisecond);

void BM_CondenseWholePage(benchmark::State& state) {
  Placement w;
  pair(
      state, [&] { tess::makeThinnedCopy(*w.ed, 5, 5); }, [&] { referenceCondense(w); });
}
BENCHMARK(BM_CondenseWholePage)->Unit(benchmark::kMillisecond);

void BM_MergeFull512Strip(benchmark::State& state) {
  Placement w;
  pair(
      state,
      [&] {
        tess::mergeIntoPage(*w.ed, 0, 0, 100, 20, 128, 205, tess::Combine::replace,
                            tess::StripSource::scanBuffer, 2, 0);
      },
      [&] { referenceMerge(w); });
}
BENCHMARK(BM_MergeFull512Strip)->Unit(benchmark::kMillisecond);

}  // namespace
