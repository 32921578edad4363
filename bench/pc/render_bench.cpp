// Turning each adapter's displayed memory into a frame, and the change check the
// front end makes before it. The naive bit-by-bit conversion of a VGA page is the
// reference the table-driven renderer is measured against.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "pc/machine.h"
#include "pc/video.h"

namespace {

enum Setup : int { cgaMode6, egaMode10, vgaMode12, herculesGraphics, vgaText };

struct Screen {
  explicit Screen(Setup setup) : machine(config(setup)) {
    pc::Registers r;
    switch (setup) {
      case cgaMode6:
        r.ax = 0x06;
        break;
      case egaMode10:
        r.ax = 0x10;
        break;
      case vgaMode12:
        r.ax = 0x12;
        break;
      case vgaText:
        r.ax = 0x03;
        break;
      case herculesGraphics:
        programHercules();
        break;
    }
    if (setup != herculesGraphics) machine.interrupt(0x10, r);
    // Noise everywhere the adapters show, so no renderer profits from blank pages.
    std::mt19937 random(7);
    for (uint32_t a = 0xA0000; a < 0xC0000; ++a) machine.memory().write8(a, static_cast<uint8_t>(random()));
  }

  static pc::MachineConfig config(Setup setup) {
    pc::MachineConfig c;
    c.adapter = setup == cgaMode6           ? pc::AdapterKind::cga
                : setup == egaMode10        ? pc::AdapterKind::ega
                : setup == herculesGraphics ? pc::AdapterKind::hercules
                                            : pc::AdapterKind::vga;
    return c;
  }

  void programHercules() {
    constexpr uint8_t crtc[12] = {0x35, 0x2D, 0x2E, 0x06, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
    machine.outp(0x3BF, 0x03);
    machine.outp(0x3B8, 0x02);
    for (uint8_t i = 0; i < 12; ++i) {
      machine.outp(0x3B4, i);
      machine.outp(0x3B5, crtc[i]);
    }
    machine.outp(0x3B8, 0x0A);
  }

  pc::Machine machine;
};

void renderScreen(benchmark::State& state) {
  Screen screen(static_cast<Setup>(state.range(0)));
  pc::Frame frame;
  for (auto _ : state) {
    screen.machine.video().render(frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frame.pixels.size()));
}
BENCHMARK(renderScreen)
    ->ArgName("setup")
    ->Arg(cgaMode6)
    ->Arg(egaMode10)
    ->Arg(vgaMode12)
    ->Arg(herculesGraphics)
    ->Arg(vgaText);

// The reference: one pixel at a time, as a first attempt would do it.
void naiveVgaPage(benchmark::State& state) {
  Screen screen(vgaMode12);
  const pc::Memory& memory = screen.machine.memory();
  pc::Frame frame;
  frame.width = 640;
  frame.height = 480;
  frame.pixels.resize(640 * 480);
  for (auto _ : state) {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        frame.pixels[static_cast<size_t>(y) * 640 + x] =
            static_cast<uint8_t>((memory.read8(0xA0000 + 80 * y + x / 8) >> (7 - x % 8)) & 1);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frame.pixels.size()));
}
BENCHMARK(naiveVgaPage);

// What an idle front end pays per due frame: nothing changed since the last look.
void unchangedCheck(benchmark::State& state) {
  Screen screen(static_cast<Setup>(state.range(0)));
  const pc::VideoCard& video = screen.machine.video();
  video.changeCount();
  for (auto _ : state) benchmark::DoNotOptimize(video.changeCount());
}
BENCHMARK(unchangedCheck)->ArgName("setup")->Arg(cgaMode6)->Arg(vgaMode12)->Arg(herculesGraphics);

// One pixel drawn between looks: the check finds it and takes a new copy.
void changedCheck(benchmark::State& state) {
  Screen screen(vgaMode12);
  const pc::VideoCard& video = screen.machine.video();
  uint8_t value = 0;
  for (auto _ : state) {
    screen.machine.memory().write8(0xA0000 + 80 * 240 + 40, ++value);
    benchmark::DoNotOptimize(video.changeCount());
  }
}
BENCHMARK(changedCheck);

}  // namespace
