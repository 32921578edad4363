// A whole page through the scanner card and the DMA controller at unbounded scan
// speed, armed block by block as a capture loop does, against a plain copy of the
// same bytes: the emulation should cost little beyond moving the memory.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "pc/dma.h"
#include "pc/machine.h"
#include "pc/scanner_card.h"

namespace {

using Dma = pc::DmaController;

constexpr int lineBytes = 158;
constexpr int linesPerBlock = 414;
constexpr int blocks = 3;
constexpr uint32_t blockBytes = linesPerBlock * lineBytes;
constexpr uint8_t firstPage = 0x02;

std::shared_ptr<pc::ScanLines> page() {
  std::vector<std::vector<uint8_t>> lines;
  for (int k = 0; k < blocks * linesPerBlock; ++k)
    lines.emplace_back(lineBytes, static_cast<uint8_t>(k * 37));
  return std::make_shared<pc::ScanLines>(1264, std::move(lines));
}

void arm(pc::Machine& m, uint8_t page) {
  const int n = 1;
  m.outp(0x83, page);
  m.outp(Dma::singleMaskPort, 4 + n);
  m.outp(Dma::modePort, 0x44 + n);
  m.outp(Dma::clearFlipFlopPort, 0);
  m.outp(Dma::addressPort(n), 0);
  m.outp(Dma::addressPort(n), 0);
  m.outp(Dma::clearFlipFlopPort, 0);
  m.outp(Dma::countPort(n), static_cast<uint8_t>(blockBytes - 1));
  m.outp(Dma::countPort(n), static_cast<uint8_t>((blockBytes - 1) >> 8));
  m.outp(0x2E1 + 3, 0);  // kind B at 2E1h: arm
  m.inp(0x2E1);          // acknowledge
  m.outp(Dma::requestPort, n);
  m.outp(Dma::singleMaskPort, n);
}

void BM_PageThroughDma(benchmark::State& state) {
  pc::MachineConfig config;
  config.scanSource = page();
  config.scanLinesPerSecond = 0;
  pc::Machine m(config);
  const uint16_t control = pc::scannerControlPortB(0x2E1);
  for (auto _ : state) {
    m.outp(control, 0x81);
    arm(m, firstPage);
    m.scanner().pressButton();
    for (int block = 0; block < blocks;) {
      if (m.inp(Dma::statusPort) & 0x02) {
        if (++block < blocks) arm(m, static_cast<uint8_t>(firstPage + block));
      }
    }
    m.outp(control, 0);
    benchmark::DoNotOptimize(m.memory().read8(0x20000));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * blocks * blockBytes);
}
BENCHMARK(BM_PageThroughDma);

// The reference: the same lines copied as they are into the same place.
void BM_PageCopied(benchmark::State& state) {
  pc::Machine m{pc::MachineConfig{}};
  auto source = page();
  std::vector<uint8_t> line;
  for (auto _ : state) {
    source->rewind();
    uint32_t at = 0x20000;
    for (int block = 0; block < blocks; ++block, at = 0x20000 + 0x10000u * static_cast<uint32_t>(block))
      for (int k = 0; k < linesPerBlock && source->nextLine(line); ++k, at += lineBytes) {
        m.memory().writeBlock(at, line.data(), line.size());
      }
    benchmark::DoNotOptimize(m.memory().read8(0x20000));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * blocks * blockBytes);
}
BENCHMARK(BM_PageCopied);

}  // namespace
