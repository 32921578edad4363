// The capture loop: blocks armed one after the other, the newest lines shown as they
// arrive, and a page capture moved into the PageBuffer at the end.
#include "scan/capture.h"

#include <algorithm>
#include <cstring>

#include "display/input.h"
#include "display/page.h"
#include "scan/capture_steps.h"
#include "scan/detail/capture_ports.h"
#include "ui/editor.h"

namespace tess {
namespace {

constexpr uint32_t blockBytes = 0x10000;
// Lines are shown once this many have arrived in the first block; the first lines
// come while a kind-B card still reports its resolution.
constexpr uint16_t linesBeforeShowing = 3;
// Past this many bytes a block is about to end: its last line may be arriving.
constexpr uint16_t blockNearlyFull = 0xFC00;

// Kind-B status: bit 7 while a line is read out, the resolution in bits 5 and 2.
constexpr uint8_t statusReadingLine = 0x80;
constexpr uint8_t status200Dpi = 0x20;
constexpr uint8_t status100Dpi = 0x04;
// The card clears bit 7 within a line; this bounds the wait should it never do so.
constexpr int widthReportReads = 4096;

bool reportsWidth(const CaptureVariant& v) { return v.kind == InterfaceKind::b; }

void readReportedWidth(Editor& ed) {
  CaptureState& c = ed.scan.capture;
  uint8_t status = statusReadingLine;
  for (int i = 0; i < widthReportReads && (status & statusReadingLine) != 0; ++i)
    status = ed.pc.inp(c.ports.statusPort);
  if ((status & status200Dpi) == 0)
    c.validBytes = 158;
  else
    c.validBytes = (status & status100Dpi) != 0 ? 53 : 105;
}

// The channel's current address: with each block starting at address 0, the bytes
// that have arrived in it.
uint16_t bytesInBlock(Editor& ed) {
  const uint8_t n = ed.scan.capture.ports.dmaChannel;
  ed.pc.outp(dma::clearFlipFlop, 0);
  const uint8_t low = ed.pc.inp(dma::addressPort(n));
  const uint8_t high = ed.pc.inp(dma::addressPort(n));
  return static_cast<uint16_t>(low | high << 8);
}

// Either mouse button down, or a key (which is consumed).
bool stopRequested(Editor& ed) {
  MouseCells cells;
  cells.ax = 3;
  callMouse(ed, cells);
  if ((cells.bx & 3) != 0) return true;
  return readKey(ed) == 1;
}

void stopCapture(Editor& ed, const CaptureVariant& v) {
  pc::Machine& m = ed.pc;
  CaptureState& c = ed.scan.capture;
  const uint8_t n = c.ports.dmaChannel;
  m.outp(c.ports.dmaPageRegister, static_cast<uint8_t>(c.dmaPage));
  ioDelay(ed);
  m.outp(dma::singleMask, static_cast<uint8_t>(dma::maskOn | n));
  ioDelay(ed);
  m.outp(dma::mode, static_cast<uint8_t>(dma::modeSingleWrite | n));
  ioDelay(ed);
  m.outp(c.ports.controlPort, 0);
  if (reportsWidth(v)) c.validBytes = 158;
}

void showLatestLines(Editor& ed) {
  CaptureState& c = ed.scan.capture;
  c.shownCount = std::min(c.linesCaptured, c.windowLines);
  c.firstShownLine = static_cast<uint16_t>(c.linesCaptured - c.shownCount);
  ed.display.viewport.originY = static_cast<int16_t>(c.firstShownLine);
  showCaptureLines(ed, c.firstShownLine, c.shownCount);
}

// Capture blocks 0 to 2 hold the page layout itself (414 lines of 158 bytes each);
// the blocks lie at or above the page, so copying them in order never overwrites a
// block before it is read.
void copyBlocksToPage(Editor& ed) {
  const WorkMemory& w = ed.display.work;
  const CaptureState& c = ed.scan.capture;
  const uint32_t count = c.blockCount == 0 ? blockBytes : c.blockCount;
  pc::Memory& mem = ed.pc.memory();
  for (uint32_t k = 0; k < page::banks; ++k) {
    uint8_t* to = mem.span(pc::Memory::linear(w.segment, 0) + k * blockBytes, count);
    const uint8_t* from = mem.span(pc::Memory::linear(w.captureSegment, 0) + k * blockBytes, count);
    if (to && from && to != from) std::memmove(to, from, count);
  }
}

// Narrow lines become page lines with white on the right. Blocks 0 and 1 move up into
// blocks 2 and 3 first, so that the page, written from the start of the pool, never
// reaches lines not yet read.
void repackToPage(Editor& ed) {
  const WorkMemory& w = ed.display.work;
  const CaptureState& c = ed.scan.capture;
  pc::Memory& mem = ed.pc.memory();
  const uint32_t capture = pc::Memory::linear(w.captureSegment, 0);
  uint8_t* moved = mem.span(capture + 2 * blockBytes, 2 * blockBytes);
  const uint8_t* blocks = mem.span(capture, 2 * blockBytes);
  if (!moved || !blocks || c.linesPerBlock == 0) return;
  std::memmove(moved, blocks, 2 * blockBytes);
  const uint16_t dataBytes = std::min<uint16_t>(c.lineBytes, page::bytesPerRow);
  for (int16_t row = 0; row < page::height; ++row) {
    uint8_t* to = mem.span(pageRow(w, row).linear(), page::bytesPerRow);
    if (!to) return;
    const uint32_t line = static_cast<uint32_t>(row);
    const uint32_t block = line / c.linesPerBlock;
    if (block >= 2) {
      std::memset(to, 0xFF, page::bytesPerRow);
      continue;
    }
    const uint8_t* from = moved + block * blockBytes + (line % c.linesPerBlock) * c.lineBytes;
    std::memmove(to, from, dataBytes);
    std::memset(to + dataBytes, 0xFF, page::bytesPerRow - dataBytes);
  }
}

}  // namespace

bool startCapture(Editor& ed, int16_t windowX, int16_t windowY, uint16_t windowBytes, uint16_t windowLines,
                  uint16_t scanWidth, CaptureTarget target) {
  pc::Machine& m = ed.pc;
  const CaptureVariant& v = captureVariant(ed.app.scannerModel);
  CaptureState& c = ed.scan.capture;
  // A width too narrow for one byte a line is no width the card knows.
  if (scanWidth < 8) scanWidth = v.normalScanWidth;
  const WidthSetting setting = widthSetting(v, scanWidth);
  c.windowX = windowX;
  c.windowY = windowY;
  c.windowLines = windowLines;
  c.scanWidth = scanWidth;
  c.lineBytes = static_cast<uint16_t>(scanWidth / 8);
  c.controlByte = setting.controlByte;
  c.blockCount = setting.blockCount;
  c.target = static_cast<uint16_t>(target);
  c.windowBytes = std::min({windowBytes, c.lineBytes, ed.display.geometry.bytesPerRow});
  c.linesPerBlock = static_cast<uint16_t>(blockBytes / c.lineBytes);
  c.firstShownLine = 0;
  c.linesCaptured = 0;
  c.shownCount = 0;
  c.result = -1;
  c.blockIndex = 0;
  c.validBytes = v.validBytes;
  c.dmaPage = static_cast<uint16_t>(ed.display.work.dmaPage + (target == CaptureTarget::scanBuffer ? 3 : 0));

  // The probe comes before the white fill: the capture blocks overlap the page, and
  // without a card the page must stay as it was.
  if (!probeInterface(ed, v.kind, v.bases)) {
    c.result = 0;
    return false;
  }
  if (target == CaptureTarget::page) fillCaptureArea(ed);

  if (v.kind == InterfaceKind::b)
    m.outp(c.ports.controlPort, static_cast<uint8_t>(c.controlByte | 1));
  else
    m.outp(c.ports.basePort, c.controlByte);
  ioDelay(ed);
  armCaptureBlock(ed, c.dmaPage);
  return true;
}

CapturePoll pollCapture(Editor& ed) {
  pc::Machine& m = ed.pc;
  const CaptureVariant& v = captureVariant(ed.app.scannerModel);
  CaptureState& c = ed.scan.capture;
  if ((m.inp(dma::status) & c.ports.terminalCountBit) != 0) {
    if (reportsWidth(v)) m.outp(dma::singleMask, static_cast<uint8_t>(dma::maskOn | c.ports.dmaChannel));
    const uint16_t lastBlock =
        c.target == static_cast<uint16_t>(CaptureTarget::page) ? static_cast<uint16_t>(v.pageBlocks - 1) : 0;
    if (c.blockIndex == lastBlock) {
      c.linesCaptured = static_cast<uint16_t>((c.blockIndex + 1) * c.linesPerBlock);
      c.firstShownLine = static_cast<uint16_t>(c.linesCaptured - c.shownCount);
      ed.display.viewport.originY = static_cast<int16_t>(c.firstShownLine);
      showCaptureLines(ed, c.firstShownLine, c.shownCount);
      return CapturePoll::lastBlockFull;
    }
    ++c.blockIndex;
    ++c.dmaPage;
    armCaptureBlock(ed, c.dmaPage);
    return CapturePoll::polling;
  }
  if (stopRequested(ed)) return CapturePoll::stopped;
  const uint16_t arrived = bytesInBlock(ed);
  if (c.blockIndex == 0 && arrived / c.lineBytes < linesBeforeShowing) {
    if (reportsWidth(v)) readReportedWidth(ed);
    return CapturePoll::polling;
  }
  if (arrived > blockNearlyFull) return CapturePoll::polling;
  c.linesCaptured = static_cast<uint16_t>(c.blockIndex * c.linesPerBlock + arrived / c.lineBytes);
  showLatestLines(ed);
  return CapturePoll::polling;
}

void finishCapture(Editor& ed) {
  const CaptureVariant& v = captureVariant(ed.app.scannerModel);
  CaptureState& c = ed.scan.capture;
  stopCapture(ed, v);
  if (c.target == static_cast<uint16_t>(CaptureTarget::page)) {
    if (v.transfer == PageTransfer::repack)
      repackToPage(ed);
    else
      copyBlocksToPage(ed);
  } else {
    ed.scan.bufferStrip = {c.lineBytes, c.linesCaptured};
  }
}

int16_t captureScan(Editor& ed, int16_t windowX, int16_t windowY, uint16_t windowBytes, uint16_t windowLines,
                    uint16_t scanWidth, CaptureTarget target) {
  if (!startCapture(ed, windowX, windowY, windowBytes, windowLines, scanWidth, target)) return 0;
  while (pollCapture(ed) == CapturePoll::polling) {
  }
  finishCapture(ed);
  return ed.scan.capture.result;
}

}  // namespace tess
