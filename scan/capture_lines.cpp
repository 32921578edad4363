// The live window: capture lines copied to the screen while the scan runs.
#include <cstring>

#include "display/geometry.h"
#include "scan/capture.h"
#include "ui/editor.h"

namespace tess {

void showCaptureLines(Editor& ed, uint16_t firstLine, uint16_t count) {
  const CaptureState& c = ed.scan.capture;
  if (c.linesPerBlock == 0 || count == 0) return;
  pc::Memory& mem = ed.pc.memory();
  const DisplayState& d = ed.display;
  const PixelAddress start = pixelAddress(d, c.windowX, c.windowY);
  uint16_t screenOffset = start.offset;
  const uint16_t firstBlock = c.target == static_cast<uint16_t>(CaptureTarget::scanBuffer) ? 3 : 0;
  // Past the scanner's valid bytes a page line is made white; a ScanBuffer strip
  // keeps its lines as they came.
  const bool whitenTail =
      c.target == static_cast<uint16_t>(CaptureTarget::page) && c.lineBytes > c.validBytes;
  for (uint32_t line = firstLine; line < uint32_t{firstLine} + count; ++line) {
    const auto block = static_cast<uint16_t>(line / c.linesPerBlock);
    const auto segment = static_cast<uint16_t>(d.work.captureSegment + 0x1000 * (firstBlock + block));
    const auto offset = static_cast<uint16_t>((line % c.linesPerBlock) * c.lineBytes);
    uint8_t* bytes = mem.span(pc::Memory::linear(segment, offset), c.lineBytes);
    uint8_t* screen = mem.span(pc::Memory::linear(start.segment, screenOffset), c.windowBytes);
    if (!bytes || !screen) return;
    if (whitenTail) std::memset(bytes + c.validBytes, 0xFF, c.lineBytes - c.validBytes);
    std::memcpy(screen, bytes, c.windowBytes);
    screenOffset =
        nextRowOffset(d.geometry, static_cast<uint16_t>(screenOffset + c.windowBytes), c.windowBytes);
  }
}

}  // namespace tess
