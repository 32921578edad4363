// Scanner capture: a whole Normal Scan of a page at unbounded scan speed (probe, white
// fill, three blocks through the DMA, transfer into the page), and one pass of the
// capture loop with the live window full. Each is paired in the same run with a
// plain copy of the same bytes, the memory traffic that cannot be avoided (ratio =
// ours / reference). Goals: a poll under 0.5 ms; the page bounded by memory
// bandwidth, not by the emulation.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/support/world.h"
#include "display/page.h"
#include "pc/machine.h"
#include "pc/scanner_card.h"
#include "scan/capture.h"
#include "scan/capture_steps.h"
#include "ui/editor.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int documentLines = 1300;

// The scanner's button pressed at the capture's first poll.
class ButtonHost : public pc::HostLink {
 public:
  bool pressPending = false;
  void mousePolled(pc::Machine& m) override {
    if (!pressPending) return;
    pressPending = false;
    m.scanner().pressButton();
  }
};

std::shared_ptr<pc::ScanLines> document() {
  std::vector<std::vector<uint8_t>> lines;
  uint32_t seed = 7;
  for (int k = 0; k < documentLines; ++k) {
    std::vector<uint8_t> line(158);
    for (uint8_t& b : line) b = bench::noise(seed);
    lines.push_back(std::move(line));
  }
  return std::make_shared<pc::ScanLines>(1264, std::move(lines), 300);
}

// Model 4 on VGA, the card at its default place; the drawing area as the live window.
struct Capture {
  ButtonHost host;
  std::shared_ptr<pc::ScanLines> source = document();
  bench::World world;
  tess::Editor* ed = &world.ed();
  static constexpr int16_t windowX = 8, windowY = 40;
  static constexpr uint16_t windowBytes = 78, windowLines = 422;

  static pc::MachineConfig config(const std::shared_ptr<pc::ScanLines>& source, double linesPerSecond) {
    pc::MachineConfig c;
    c.scanSource = source;
    c.scanLinesPerSecond = linesPerSecond;
    return c;
  }
  explicit Capture(double linesPerSecond) : world(config(source, linesPerSecond), &host) {
    tess::allocateWorkMemory(*ed, tess::adapterVga);
    ed->display.adapter = tess::adapterVga;
    ed->app.scannerModel = 4;
  }
  bool start() {
    host.pressPending = true;
    return tess::startCapture(*ed, windowX, windowY, windowBytes, windowLines, 1264,
                              tess::CaptureTarget::page);
  }
  pc::Memory& mem() { return world.mem(); }
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void report(benchmark::State& state, double oursSeconds, double referenceSeconds, const char* unit) {
  const auto n = static_cast<double>(state.iterations());
  const double scale = unit[0] == 'm' ? 1e3 : 1e6;
  state.counters[std::string("ours_") + unit] = scale * oursSeconds / n;
  state.counters[std::string("reference_") + unit] = scale * referenceSeconds / n;
  state.counters["ratio"] = referenceSeconds > 0 ? oursSeconds / referenceSeconds : 0;
}

// The reference page: the document's lines inverted into the capture blocks (what
// the card and the DMA write) and the blocks copied into the page.
void referencePage(Capture& w, std::vector<uint8_t>& line) {
  const tess::WorkMemory& work = w.ed->display.work;
  uint8_t* capture = w.mem().span(pc::Memory::linear(work.captureSegment, 0), 3 * 0x10000);
  uint8_t* page = w.mem().span(pc::Memory::linear(work.segment, 0), 3 * 0x10000);
  w.source->rewind();
  for (int block = 0; block < 3; ++block)
    for (int k = 0; k < tess::page::rowsPerBank && w.source->nextLine(line); ++k) {
      uint8_t* to = capture + 0x10000 * block + tess::page::bytesPerRow * k;
      for (int b = 0; b < tess::page::bytesPerRow; ++b)
        to[b] = static_cast<uint8_t>(~line[static_cast<size_t>(b)]);
    }
  for (int block = 0; block < 3; ++block)
    std::memmove(page + 0x10000 * block, capture + 0x10000 * block, tess::page::bytesPerBank);
}

void BM_NormalScanWholePage(benchmark::State& state) {
  Capture w(0);
  std::vector<uint8_t> line;
  double ours = 0, reference = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    w.host.pressPending = true;
    const int16_t result = tess::captureScan(*w.ed, Capture::windowX, Capture::windowY, Capture::windowBytes,
                                             Capture::windowLines, 1264, tess::CaptureTarget::page);
    const auto t1 = Clock::now();
    referencePage(w, line);
    const auto t2 = Clock::now();
    if (result != -1 || w.ed->scan.capture.linesCaptured != 1242)
      state.SkipWithError("the capture did not run");
    ours += seconds(t1 - t0);
    reference += seconds(t2 - t1);
  }
  report(state, ours, reference, "ms");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * tess::page::height *
                          tess::page::bytesPerRow);
}
BENCHMARK(BM_NormalScanWholePage)->Unit(benchmark::kMillisecond);

// A capture at the hand's usual pace, polled until the live window is full of lines.
bool warmUp(Capture& w) {
  if (!w.start()) return false;
  while (w.ed->scan.capture.shownCount < Capture::windowLines)
    if (tess::pollCapture(*w.ed) != tess::CapturePoll::polling) return false;
  return true;
}

// The reference: the live window's bytes copied row by row, as one poll shows them.
void referenceWindow(Capture& w) {
  const tess::CaptureState& c = w.ed->scan.capture;
  const uint32_t from = pc::Memory::linear(w.ed->display.work.captureSegment, 0);
  const uint32_t to = pc::Memory::linear(0xA000, 0);
  for (uint32_t i = 0; i < Capture::windowLines; ++i)
    std::memcpy(w.mem().span(to + (Capture::windowY + i) * 80 + 1, Capture::windowBytes),
                w.mem().span(from + (c.firstShownLine + i) % 414 * 158, Capture::windowBytes),
                Capture::windowBytes);
}

void BM_CapturePollWithLiveWindow(benchmark::State& state) {
  Capture w(200);
  if (!warmUp(w)) {
    state.SkipWithError("no capture");
    return;
  }
  double ours = 0, reference = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const tess::CapturePoll r = tess::pollCapture(*w.ed);
    const auto t1 = Clock::now();
    referenceWindow(w);
    const auto t2 = Clock::now();
    ours += seconds(t1 - t0);
    reference += seconds(t2 - t1);
    if (r != tess::CapturePoll::polling) {
      state.PauseTiming();
      tess::finishCapture(*w.ed);
      if (!warmUp(w)) state.SkipWithError("no capture");
      state.ResumeTiming();
    }
  }
  report(state, ours, reference, "us");
}
BENCHMARK(BM_CapturePollWithLiveWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
