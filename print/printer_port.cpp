#include "print/printer_port.h"

#include "app/editor.h"
#include "pc/bios_data.h"
#include "pc/layout.h"
#include "print/print_command.h"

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

void sendPrinterByte(Editor& ed, PrinterPort& port, uint8_t byte) {
  if (port.done) return;
  // No port at that BIOS address: there is nothing to read a status from, and ports 0
  // to 2 belong to the DMA controller.
  if (port.base == 0) {
    abandon(port, 0);
    return;
  }
  const auto statusPort = static_cast<uint16_t>(port.base + 1);
  uint8_t status = ed.pc.inp(statusPort);
  if ((status & readyMask) != readyMask) {
    // A job never waits for its first byte.
    if (!port.byteSent) {
      abandon(port, status);
      return;
    }
    const uint64_t deadline = ed.pc.clock().nowUs() + printerWaitLimitUs;
    while ((status & readyMask) != readyMask) {
      if ((status & offlineMask) == offlineValue || ed.pc.clock().nowUs() >= deadline) {
        abandon(port, status);
        return;
      }
      status = ed.pc.inp(statusPort);
    }
  }
  ed.pc.outp(port.base, byte);
  ed.pc.outp(static_cast<uint16_t>(port.base + 2), strobeOn);
  ed.pc.outp(static_cast<uint16_t>(port.base + 2), strobeOff);
  port.result = -1;
  port.byteSent = 1;
}

void sendPrinterBytes(Editor& ed, PrinterPort& port, const uint8_t* bytes, std::size_t count) {
  // The drivers hand over a band or a raster row at a time: between them Ctrl-X may
  // end the program.
  if (!port.done) checkKeyboardDuringJob(ed);
  for (std::size_t i = 0; i < count && !port.done; ++i) sendPrinterByte(ed, port, bytes[i]);
}

int16_t endPrinterJob(PrinterPort& port) {
  const int16_t result = port.result;
  port = PrinterPort{};
  return result;
}

}  // namespace tess
