#include "print/printer_port.h"

#include "pc/bios_data.h"
#include "pc/layout.h"
#include "pc/parallel.h"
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
  port.done = true;
}

}  // namespace

void startPrinterJob(Editor& ed, PrinterPort& port, int16_t portNumber) {
  port = PrinterPort{};
  port.base = ed.pc.memory().read16(pc::layout::biosDataSegment,
                                    portNumber == 1 ? pc::bda::lpt1Port : pc::bda::lpt2Port);
}

namespace {

// The registers of a port through the machine's port bus, at any base.
struct BusRegisters {
  pc::Machine& pc;
  uint16_t base;
  uint8_t status() { return pc.inp(static_cast<uint16_t>(base + 1)); }
  void data(uint8_t value) { pc.outp(base, value); }
  void control(uint8_t value) { pc.outp(static_cast<uint16_t>(base + 2), value); }
};

// The registers of one of the machine's parallel ports, found once for a run of
// bytes: the same accesses, without looking the port up at each.
struct LptRegisters {
  pc::ParallelPort& lpt;
  uint8_t status() { return lpt.inStatus(); }
  void data(uint8_t value) { lpt.outData(value); }
  void control(uint8_t value) { lpt.outControl(value); }
};

// Waits for a printer that is not ready after the job's first byte. False when the
// job is abandoned: the printer went off line or the wait ran out.
template <class Registers>
[[gnu::noinline]] bool waitUntilReady(pc::Machine& pc, Registers io, PrinterPort& port, uint8_t status) {
  // The count read now is partly gone already: only more whole ticks than the limit
  // rounds up to make sure of the full limit (56 ticks, about 3.08 s, at most).
  const uint32_t start = biosTickCount(pc);
  while ((status & readyMask) != readyMask) {
    if ((status & offlineMask) == offlineValue ||
        pc::ticksElapsed(start, biosTickCount(pc)) > ticksFor(printerWaitLimitUs)) {
      abandon(port, status);
      return false;
    }
    status = io.status();
  }
  return true;
}

// The bytes on a port that exists and a job still running: the status read, the data
// write and the strobe pulse, one of each for every byte. Stops at the byte that
// abandons the job. The result stays -1 while bytes go out: only abandoning changes it.
template <class Registers>
void sendOnPort(pc::Machine& pc, Registers io, PrinterPort& port, const uint8_t* bytes, std::size_t count) {
  std::size_t i = 0;
  for (; i < count; ++i) {
    const uint8_t status = io.status();
    if ((status & readyMask) != readyMask) [[unlikely]] {
      // A job never waits for its first byte.
      if (!port.byteSent && i == 0) {
        abandon(port, status);
        return;
      }
      if (!waitUntilReady(pc, io, port, status)) break;
    }
    io.data(bytes[i]);
    io.control(strobeOn);
    io.control(strobeOff);
  }
  if (i > 0) port.byteSent = true;
}

void sendOnPort(pc::Machine& pc, PrinterPort& port, const uint8_t* bytes, std::size_t count) {
  if (pc::ParallelPort* lpt = pc.parallel().at(port.base))
    sendOnPort(pc, LptRegisters{*lpt}, port, bytes, count);
  else
    sendOnPort(pc, BusRegisters{pc, port.base}, port, bytes, count);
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
  sendOnPort(ed.pc, port, &byte, 1);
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
  sendOnPort(ed.pc, port, bytes, count);
}

int16_t endPrinterJob(PrinterPort& port) {
  const int16_t result = port.result;
  port = PrinterPort{};
  return result;
}

}  // namespace tess
