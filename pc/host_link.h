#pragma once
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "pc/host_integration.h"

namespace pc {

class Machine;

// What the machine needs from the world outside it. The host front ends implement
// it; a default-constructed HostLink is a machine with nobody at the keyboard, which
// is what unit tests use.
class HostLink {
 public:
  virtual ~HostLink() = default;

  // Called on every read of the mouse (driver functions 3 and 11): the host pumps its
  // events, feeds script lines, presents a frame when one is due and sleeps when idle.
  // Nobody at the keyboard never answers: a program that keeps waiting for input
  // here would wait for ever, so after a bound it is stopped with an exception.
  virtual void mousePolled(Machine&) {
    if (++unansweredPolls_ > unansweredPollLimit) throw NobodyAnswers("the program waited for input nobody gives");
  }
  // One event for the trace: kind is a short word ("status", "bell", "console",
  // "open", "write", "printer", "scan", "exit"), text its detail.
  virtual void trace(std::string_view /*kind*/, std::string_view /*text*/) {}
  // A character the program wrote to the DOS console; 7 is the bell.
  virtual void consoleOutput(uint8_t /*ch*/) {}
  // The program used the host-integration service (machine.integration() has what it
  // said).
  virtual void pageEvent(Machine&, HostIntegration::Event) {}
  // A file opened for reading was found neither on its drive nor in the data folder
  // (NAME.EXT, without drive).
  virtual void readNotFound(std::string_view /*name*/) {}

  struct NobodyAnswers : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  static constexpr uint64_t unansweredPollLimit = 2'000'000;

 private:
  uint64_t unansweredPolls_ = 0;
};

}  // namespace pc
