#pragma once
#include <cstdint>

namespace pc {

// What is plugged into a parallel port: the host provides it (a virtual printer, a
// file, a pipe, a printer that is offline or busy). The port reads the printer's
// status lines from it and hands it each strobed byte.
class PrinterSink {
 public:
  enum class Status { ready, offline, busy, paperOut };
  virtual ~PrinterSink() = default;
  virtual Status status() const = 0;
  // One byte strobed to the printer, at virtual time timeUs.
  virtual void write(uint8_t byte, uint64_t timeUs) = 0;
  // No byte has come since the last write; now is timeUs. A printer may end a job
  // after a pause in the data.
  virtual void idle(uint64_t /*timeUs*/) {}
  // The program ended: finish what is pending (eject the page, close the file).
  virtual void finish() {}
};

}  // namespace pc
