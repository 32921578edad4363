#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "sys/result.h"

namespace pc {

// What is plugged into a parallel port: the host provides it (a virtual printer, a
// file, a pipe, a printer that is offline or busy). The port reads the printer's
// status lines from it and hands it the strobed bytes.
//
// The port does not ask for every byte. It keeps the status it read last and, while
// that is ready, collects up to readyBytes() strobed bytes before it hands them over in
// one writeBlock and reads the status again; it also hands them over whenever the
// host's polling loop lets time pass (ParallelPorts::idle) and before finish. A sink
// whose status can change at any byte keeps the default of one byte; one whose status
// changes between accesses of the program (from outside) calls statusChanged().
class PrinterSink {
 public:
  enum class Status { ready, offline, busy, paperOut };
  virtual ~PrinterSink() = default;
  virtual Status status() const = 0;
  // How many more bytes the printer takes while it stays as ready as it is now.
  virtual std::size_t readyBytes() const { return 1; }
  // One byte strobed to the printer, at virtual time timeUs.
  virtual void write(uint8_t byte, uint64_t timeUs) = 0;
  // Bytes strobed to the printer, in order, byte i at timesUs[i]. Returns how many
  // the printer took; the port keeps the others, first in line, and offers them again
  // whenever it next asks for the status. By default: write() for each.
  virtual std::size_t writeBlock(const uint8_t* bytes, const uint64_t* timesUs, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) write(bytes[i], timesUs[i]);
    return count;
  }
  // No byte has come since the last write; now is timeUs. A printer may end a job
  // after a pause in the data.
  virtual void idle(uint64_t /*timeUs*/) {}
  // The program ended: finish what is pending (eject the page, close the file); the
  // reason when something of the job was lost.
  virtual sys::Status finish() { return {}; }

  // The status changed from outside the port's accesses: the ports it is plugged
  // into drop what they were promised and ask again at their next access.
  void statusChanged() {
    for (std::size_t* limit : portLimits_.at)
      if (limit) *limit = 0;
  }

 private:
  friend class ParallelPort;
  // What the ports this printer is plugged into were promised; a copy of the printer
  // is plugged in nowhere.
  struct PortLimits {
    std::array<std::size_t*, 2> at{};
    PortLimits() = default;
    PortLimits(const PortLimits&) {}
    PortLimits& operator=(const PortLimits&) { return *this; }
  };
  PortLimits portLimits_;
};

}  // namespace pc
