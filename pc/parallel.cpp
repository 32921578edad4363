#include "pc/parallel.h"

#include <array>

#include "pc/bios_data.h"
#include "pc/layout.h"
#include "pc/machine.h"

namespace pc {

namespace {

// How long nAck stays low after the printer took a byte.
constexpr uint64_t ackPulseUs = 10;

struct Port {
  std::shared_ptr<PrinterSink> sink;
  uint8_t data = 0;
  uint8_t control = ParallelPorts::controlInit | ParallelPorts::controlSelectIn;
  uint64_t ackUntilUs = 0;
};

uint8_t statusFor(PrinterSink::Status status) {
  using P = ParallelPorts;
  switch (status) {
    case PrinterSink::Status::ready:
      return P::statusNotBusy | P::statusNotAck | P::statusSelected | P::statusNoError | P::statusUnused;
    case PrinterSink::Status::busy:
      return P::statusNotAck | P::statusSelected | P::statusNoError | P::statusUnused;
    case PrinterSink::Status::offline:
      return P::statusNotBusy | P::statusNotAck | P::statusUnused;
    case PrinterSink::Status::paperOut:
      return P::statusNotAck | P::statusPaperOut | P::statusSelected | P::statusUnused;
  }
  return 0xFF;
}

}  // namespace

struct ParallelPorts::State {
  Machine& machine;
  std::array<Port, 2> ports;

  explicit State(Machine& m) : machine(m) {}

  uint8_t read(Port& p, uint16_t reg) {
    switch (reg) {
      case 0:
        return p.data;
      case 1: {
        uint8_t status = statusFor(p.sink->status());
        if (p.ackUntilUs) {
          if (machine.clock().nowUs() < p.ackUntilUs)
            status = static_cast<uint8_t>(status & ~statusNotAck);
          else
            p.ackUntilUs = 0;
        }
        return status;
      }
      default:
        return static_cast<uint8_t>(p.control | 0xE0);
    }
  }

  void write(Port& p, uint16_t reg, uint8_t value) {
    if (reg == 0) {
      p.data = value;
    } else if (reg == 2) {
      bool strobeEdge = !(p.control & controlStrobe) && (value & controlStrobe);
      p.control = static_cast<uint8_t>(value & 0x1F);
      // A printer that is busy or off line does not answer the strobe: the byte is lost.
      if (strobeEdge && p.sink->status() == PrinterSink::Status::ready) {
        const uint64_t now = machine.clock().nowUs();
        p.sink->write(p.data, now);
        p.ackUntilUs = now + ackPulseUs;
      }
    }
  }
};

ParallelPorts::ParallelPorts(Machine& machine) : state_(std::make_unique<State>(machine)) {
  const uint16_t bases[2] = {lpt1Base, lpt2Base};
  const uint16_t bdaWords[2] = {bda::lpt1Port, bda::lpt2Port};
  for (int i = 0; i < 2; ++i) {
    Port& port = state_->ports[i];
    port.sink = machine.config().lpt[i];
    uint16_t base = port.sink ? bases[i] : 0;
    machine.memory().write16(layout::biosDataSegment, bdaWords[i], base);
    if (!port.sink) continue;
    State* s = state_.get();
    machine.ports().attachRange(
        base, 3, [s, &port, base](uint16_t p) { return s->read(port, static_cast<uint16_t>(p - base)); },
        [s, &port, base](uint16_t p, uint8_t v) { s->write(port, static_cast<uint16_t>(p - base), v); });
  }
}

ParallelPorts::~ParallelPorts() = default;

void ParallelPorts::idle() {
  for (Port& p : state_->ports)
    if (p.sink) p.sink->idle(state_->machine.clock().nowUs());
}

}  // namespace pc
