#include "print/printer_port.h"

#include "pc/bios_data.h"
#include "pc/layout.h"
#include "print/bios_ticks.h"
#include "print/print_command.h"
#include "ui/editor.h"

namespace tess {
namespace {

constexpr uint8_t readyMask = 0x98;     // not busy, selected, no error
constexpr uint8_t offlineMask = 0x90;   // not busy and selected...
constexpr uint8_t offlineValue = 0x80;  // ...not busy but not selected: off line
constexpr uint8_t strobeOn = 0x0D;      // strobe, init high, select in
constexpr uint8_t strobeOff = 0x0C;

void abandon(PrinterPort& port, uint8_t status) {
  port.result = status;
  port.done = 1;
}

}  // namespace

void startPrinterJob(Editor& ed, PrinterPort& port, int16_t portNumber) {
  port = PrinterPort{};
  port.base = ed.pc.memory().read16(pc::layout::biosDataSegment,
                                    portNumber == 1 ? pc::bda::lpt1Port : pc::bda::lpt2Port);
}

namespace {

// The byte itself, on a port that exists and a job still running: the status read,
// the data write and the strobe pulse, one of each for every byte. False when the job
// is abandoned. The result stays -1 while bytes go out: only abandoning changes it.
[[gnu::always_inline]] inline bool sendOnPort(pc::Machine& pc, PrinterPort& port, uint16_t base, uint8_t byte) {
  const auto statusPort = static_cast<uint16_t>(base + 1);
  uint8_t status = pc.inp(statusPort);
  if ((status & readyMask) != readyMask) [[unlikely]] {
    // A job never waits for its first byte.
    if (!port.byteSent) {
      abandon(port, status);
      return false;
    }
    // The count read now is partly gone already: only more whole ticks than the limit
    // rounds up to make sure of the full limit (56 ticks, about 3.08 s, at most).
    const uint32_t start = biosTickCount(pc);
    while ((status & readyMask) != readyMask) {
      if ((status & offlineMask) == offlineValue ||
          pc::ticksElapsed(start, biosTickCount(pc)) > ticksFor(printerWaitLimitUs)) {
        abandon(port, status);
        return false;
      }
      status = pc.inp(statusPort);
    }
  }
  pc.outp(base, byte);
  pc.outp(static_cast<uint16_t>(base + 2), strobeOn);
  pc.outp(static_cast<uint16_t>(base + 2), strobeOff);
  if (!port.byteSent) [[unlikely]]
    port.byteSent = 1;
  return true;
}

}  // namespace

void sendPrinterByte(Editor& ed, PrinterPort& port, uint8_t byte) {
  if (port.done) return;
  // No port at that BIOS address: there is nothing to read a status from, and ports 0
  // to 2 belong to the DMA controller.
  if (port.base == 0) {
    abandon(port, 0);
    return;
  }
  sendOnPort(ed.pc, port, port.base, byte);
}

void sendPrinterBytes(Editor& ed, PrinterPort& port, const uint8_t* bytes, std::size_t count) {
  // The drivers hand over a band or a raster row at a time: between them Ctrl-X may
  // end the program.
  if (port.done) return;
  checkKeyboardDuringJob(ed);
  if (count == 0 || port.done) return;
  if (port.base == 0) {
    abandon(port, 0);
    return;
  }
  pc::Machine& pc = ed.pc;
  const uint16_t base = port.base;
  for (std::size_t i = 0; i < count; ++i)
    if (!sendOnPort(pc, port, base, bytes[i])) return;
}

int16_t endPrinterJob(PrinterPort& port) {
  const int16_t result = port.result;
  port = PrinterPort{};
  return result;
}

}  // namespace tess
