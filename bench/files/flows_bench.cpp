// The save as the File menu does it, replacing an existing page file: written beside
// the old one and renamed over it, side by side with a plain stream save and with
// libtiff writing the same page over its own file in-process.
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/world.h"
#include "files/image_files.h"
#include "files/safe_save.h"
#include "formats/tiff/tiff_writer.h"
#include "pc/dos_stream.h"
#include "pc/machine.h"
#include "ui/editor.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// 1264 pixels at one bit each fill exactly 158 bytes, so rows carry no padding bits. The page
// takes 158 * 1242 = 196,236 bytes, more than one 64 KB segment holds.
constexpr int pageWidth = 1264, pageRows = 1242, rowBytes = 158;

// A page of noise in the editor's work memory, with C: in a fresh folder.
struct NoisePage {
  bench::TempFolder folder{"bench-flows"};
  // Must stay declared after folder, from which it is built, and before machine and ed, which
  // point into it.
  bench::World world{bench::driveC(folder)};
  pc::Machine* machine = &world.machine();
  tess::Editor* ed = &world.ed();
  std::vector<uint8_t> page = std::vector<uint8_t>(static_cast<size_t>(rowBytes) * pageRows);

  NoisePage() {
    ed->display.adapter = tess::adapterVga;
    // Set before the copy loop below, because topLeft() works out each row's address from
    // display.work.
    ed->display.work.segment = 0x2000;
    ed->display.work.reducedImage = 0x5000;
    uint32_t seed = 5;
    for (uint8_t& b : page) b = bench::noise(seed);
    // Each row's address is asked for separately, so the copy does not assume that rows follow
    // each other in machine memory. The page vector keeps the same bytes for libtiffSave().
    for (int y = 0; y < pageRows; ++y)
      machine->memory().writeBlock(topLeft(y).linear(), page.data() + static_cast<size_t>(y) * rowBytes,
                                   rowBytes);
  }
  tess::FarAddress topLeft(int row = 0) const {
    return tess::pageAddress(ed->display.work, static_cast<int16_t>(row), 0);
  }

  bool safeSave() {
    return tess::saveSafely(*ed, "PAGE.TIF", [this](pc::DosStream& out) {
             return tess::writeTiffImage(*ed, topLeft(), pageWidth, pageRows, out);
           }) == 0;
  }
  bool plainSave() {
    auto s = pc::DosStream::open(*machine, "PLAIN.TIF", "wb");
    // The order matters: a failed open stops before *s is used, and close() counts towards both
    // the result and the measured time.
    return s && tess::writeTiffImage(*ed, topLeft(), pageWidth, pageRows, *s) == 0 && s->close();
  }
  bool libtiffSave() {
    TIFF* t = TIFFOpen((folder / "libtiff.tif").c_str(), "w");
    if (!t) return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, pageWidth);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, pageRows);
    // One bit and one sample per pixel make a scanline 158 bytes, the rowBytes step used below.
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 1);
    bool ok = true;
    // A failed row ends the loop, but the handle is still closed.
    for (int y = 0; y < pageRows && ok; ++y)
      ok = TIFFWriteScanline(t, page.data() + static_cast<size_t>(y) * rowBytes, static_cast<uint32_t>(y),
                             0) == 1;
    TIFFClose(t);
    return ok;
  }
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_SafeSaveVsPlainAndLibtiff(benchmark::State& state) {
  NoisePage w;
  // This untimed round creates all three files, so the timed saves replace existing ones.
  if (!w.safeSave() || !w.plainSave() || !w.libtiffSave()) {
    state.SkipWithError("setup failed");
    return;
  }
  double safe = 0, plain = 0, peer = 0;
  for (auto _ : state) {
    // Neighbouring saves share a clock reading, and all three run in every iteration, so slow
    // drift in machine speed affects them alike.
    const auto t0 = Clock::now();
    if (!w.safeSave()) state.SkipWithError("safe save failed");
    const auto t1 = Clock::now();
    if (!w.plainSave()) state.SkipWithError("plain save failed");
    const auto t2 = Clock::now();
    if (!w.libtiffSave()) state.SkipWithError("libtiff failed");
    const auto t3 = Clock::now();
    safe += seconds(t1 - t0);
    plain += seconds(t2 - t1);
    peer += seconds(t3 - t2);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["safe_ms"] = 1e3 * safe / n;
  state.counters["plain_ms"] = 1e3 * plain / n;
  state.counters["libtiff_ms"] = 1e3 * peer / n;
  // A ratio of total times: 6 s against 4 s gives 1.5, the safe save being slower. Zero stands in
  // when there is nothing to divide by.
  state.counters["safe_vs_libtiff"] = peer > 0 ? safe / peer : 0;
  state.counters["safe_vs_plain"] = plain > 0 ? safe / plain : 0;
}
// The benchmark's own time covers the three saves together; only the counters separate them.
BENCHMARK(BM_SafeSaveVsPlainAndLibtiff)->Unit(benchmark::kMillisecond);

}  // namespace
