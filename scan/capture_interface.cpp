// The interface card and the first DMA controller: the variants, the width settings,
// the probe and the arming of one block.
#include "scan/capture.h"
#include "scan/detail/capture_ports.h"
#include "ui/editor.h"

namespace tess {
namespace {

// captureVariant picks these rows by position, so their order is fixed. In each row validBytes is
// normalScanWidth / 8: 840 / 8 = 105 and 1264 / 8 = 158.
constexpr CaptureVariant variants[] = {
    {1, InterfaceKind::a, {0x279, 0x2E1, 0x3E1, 0x371}, 2, 105, 840, PageTransfer::repack},
    {2, InterfaceKind::a, {0x279, 0x2E1, 0x3E1, 0x371}, 3, 158, 1264, PageTransfer::blockCopy},
    {4, InterfaceKind::b, {0x272, 0x2E1, 0x3E1, 0x371}, 3, 158, 1264, PageTransfer::blockCopy},
};

// Block counts (whole lines in 64 KB; 0 for 65536) and control bytes per model, -1
// where the model does not offer the width.
struct WidthRow {
  uint16_t width;
  uint16_t blockCount;
  // Wider than a byte because 00h is itself a control byte and -1 must stay distinct from it.
  int16_t model1, model2, model4;
};
// Each count is a whole number of lines: 1264 pixels are 158 bytes, and 414 such lines make 65412
// = FF84h, so no line is split between two blocks.
constexpr WidthRow widthRows[] = {
    {1264, 0xFF84, -1, 0xA0, 0x80},  {1024, 0x0000, 0x10, 0x10, 0x00}, {840, 0xFFF0, 0x20, 0x20, 0xA0},
    {512, 0x0000, 0x00, 0x00, 0x10}, {424, 0xFFE4, -1, 0xB0, 0xF0},
};

int16_t controlFor(const WidthRow& row, uint8_t model) {
  return model == 1 ? row.model1 : model == 2 ? row.model2 : row.model4;
}

// The status bits that name the card's DMA channel; both or neither: no card there.
constexpr uint8_t statusChannelMask = 0x0A;
constexpr uint8_t statusChannel3 = 0x02;

}  // namespace

const CaptureVariant& captureVariant(uint8_t scannerModel) {
  if (scannerModel == 1) return variants[0];
  if (scannerModel == 2) return variants[1];
  return variants[2];
}

WidthSetting widthSetting(const CaptureVariant& variant, uint16_t scanWidth) {
  const uint16_t fallback = variant.model == 1 ? 840 : 1264;
  // The fallback is tried only after no row offers the requested width. Model 1 asked for 1264
  // meets -1 there, so the second pass returns its 840 row: control 20h, count FFF0h.
  for (uint16_t wanted : {scanWidth, fallback})
    for (const WidthRow& row : widthRows) {
      const int16_t control = controlFor(row, variant.model);
      if (row.width == wanted && control >= 0) return {static_cast<uint8_t>(control), row.blockCount};
    }
  return {0, 0};
}

void ioDelay(Editor& ed) { ed.pc.outp(ioDelayPort, 0); }

bool probeInterface(Editor& ed, InterfaceKind kind, const uint16_t (&bases)[4]) {
  pc::Machine& m = ed.pc;
  for (const uint16_t base : bases) {
    ScannerPorts p;
    p.basePort = base;
    uint8_t status = 0;
    if (kind == InterfaceKind::a) {
      p.controlPort = static_cast<uint16_t>(base + 1);
      p.armPort = static_cast<uint16_t>(base + 2);
      p.acknowledgePort = static_cast<uint16_t>(base + 1);
      p.statusPort = static_cast<uint16_t>(base + 2);
      m.outp(p.controlPort, 0x00);
      m.outp(p.armPort, 0xFF);
      m.outp(p.controlPort, 0x01);
    } else {
      // A card at 272h has its control and arm ports at +8 and +9.
      const uint16_t shift = base == 0x272 ? 8 : 2;
      p.controlPort = static_cast<uint16_t>(base + shift);
      p.armPort = static_cast<uint16_t>(base + shift + 1);
      p.acknowledgePort = base;
      p.statusPort = static_cast<uint16_t>(base + 1);
      m.outp(p.controlPort, 0x00);
      m.outp(p.controlPort, 0x01);
    }
    // A read of FFh masks to 0Ah and is passed over like 00h; only a single set bit counts as a
    // card.
    status = static_cast<uint8_t>(m.inp(p.statusPort) & statusChannelMask);
    if (status == 0 || status == statusChannelMask) continue;
    // The status bit is not the channel's terminal count bit: 02h means channel 3, whose terminal
    // count bit is 08h, and 08h means channel 1, whose bit is 02h.
    if (status == statusChannel3) {
      p.dmaChannel = 3;
      p.dmaPageRegister = 0x82;
      p.terminalCountBit = 0x08;
    } else {
      p.dmaChannel = 1;
      p.dmaPageRegister = 0x83;
      p.terminalCountBit = 0x02;
    }
    ed.scan.capture.ports = p;
    return true;
  }
  return false;
}

// Needs the ports from probeInterface and a blockCount already in the capture state. The channel
// is masked before it is programmed and unmasked last, so no transfer runs on a half-written
// address or count.
void armCaptureBlock(Editor& ed, uint16_t dmaPage) {
  pc::Machine& m = ed.pc;
  CaptureState& c = ed.scan.capture;
  const uint8_t n = c.ports.dmaChannel;
  const auto last = static_cast<uint16_t>(c.blockCount - 1);  // 65536 bytes: FFFFh
  m.outp(c.ports.dmaPageRegister, static_cast<uint8_t>(dmaPage));
  ioDelay(ed);
  m.outp(dma::singleMask, static_cast<uint8_t>(dma::maskOn | n));
  ioDelay(ed);
  m.outp(dma::mode, static_cast<uint8_t>(dma::modeSingleWrite | n));
  ioDelay(ed);
  m.outp(dma::clearFlipFlop, 0);
  ioDelay(ed);
  // The controller's 16-bit address does not carry into the page register, so a block of up to 64
  // KB has to start at offset 0 of its page.
  m.outp(dma::addressPort(n), 0x00);
  ioDelay(ed);
  m.outp(dma::addressPort(n), 0x00);
  ioDelay(ed);
  m.outp(dma::clearFlipFlop, 0);
  ioDelay(ed);
  // Low byte first: the flip-flop just cleared selects it, and the next write to the same port is
  // the high byte.
  m.outp(dma::countPort(n), static_cast<uint8_t>(last));
  ioDelay(ed);
  m.outp(dma::countPort(n), static_cast<uint8_t>(last >> 8));
  ioDelay(ed);
  m.outp(c.ports.armPort, 0);
  ioDelay(ed);
  m.inp(c.ports.acknowledgePort);
  m.outp(dma::request, n);
  ioDelay(ed);
  m.outp(dma::singleMask, n);
}

}  // namespace tess
