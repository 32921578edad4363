#pragma once
#include <cstddef>
#include <cstdint>

#include "print/printer_output.h"
#include "print/state.h"
#include "ui/messages.h"

namespace tess {

struct Editor;

// How long one byte waits for a busy printer, in machine time, before the job is
// given up; a BIOS printer service has a time-out of this order too.
constexpr uint64_t printerWaitLimitUs = 3'000'000;

// Takes the port base of LPT1 (port 1) or LPT2 (any other value) from the BIOS data
// area and clears the job flags.
void startPrinterJob(Editor& ed, PrinterPort& port, int16_t portNumber);
// The one byte output to the printer. The first byte of a job needs a ready printer;
// later bytes wait, within printerWaitLimitUs, while it is busy. A printer that is off
// line, a wait that runs out, or a port that does not exist abandon the job.
void sendPrinterByte(Editor& ed, PrinterPort& port, uint8_t byte);
void sendPrinterBytes(Editor& ed, PrinterPort& port, const uint8_t* bytes, std::size_t count);
// The job's result (-1 or the status byte that stopped it); the port state starts
// clean for the next job.
int16_t endPrinterJob(PrinterPort& port);

// The status message a job result calls for, or -1 for none.
constexpr int16_t printResultMessage(int16_t result) { return result == -1 ? -1 : printerNotReadyMessage; }

// The editor's port protocol as a driver's output: every piece through
// sendPrinterBytes, stopped once the job is given up.
class PortOutput : public PrinterOutput {
 public:
  PortOutput(Editor& ed, PrinterPort& port) : ed_(ed), port_(port) {}
  void write(const uint8_t* bytes, std::size_t count) override { sendPrinterBytes(ed_, port_, bytes, count); }
  bool stopped() const override { return port_.done; }

 private:
  Editor& ed_;
  PrinterPort& port_;
};

}  // namespace tess
