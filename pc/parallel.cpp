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
  std::shared_ptr<PrinterSink> owner;
  PrinterSink* sink = nullptr;
  Clock* clock = nullptr;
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

// The three registers of a port, each its own bus handler with the port as context.
namespace reg {

uint8_t readData(void* context, uint16_t) { return static_cast<Port*>(context)->data; }

uint8_t readStatus(void* context, uint16_t) {
  Port& p = *static_cast<Port*>(context);
  uint8_t status = statusFor(p.sink->status());
  if (p.ackUntilUs) {
    if (p.clock->nowUs() < p.ackUntilUs)
      status = static_cast<uint8_t>(status & ~ParallelPorts::statusNotAck);
    else
      p.ackUntilUs = 0;
  }
  return status;
}

uint8_t readControl(void* context, uint16_t) {
  return static_cast<uint8_t>(static_cast<Port*>(context)->control | 0xE0);
}

void writeData(void* context, uint16_t, uint8_t value) { static_cast<Port*>(context)->data = value; }

// The rising strobe edge, apart so that the other control writes stay a few
// instructions. A printer that is busy or off line does not answer it: the byte is lost.
[[gnu::noinline]] void strobe(Port& p) {
  if (p.sink->status() != PrinterSink::Status::ready) return;
  const uint64_t now = p.clock->nowUs();
  p.sink->write(p.data, now);
  p.ackUntilUs = now + ackPulseUs;
}

void writeControl(void* context, uint16_t, uint8_t value) {
  Port& p = *static_cast<Port*>(context);
  const bool strobeEdge = !(p.control & ParallelPorts::controlStrobe) && (value & ParallelPorts::controlStrobe);
  p.control = static_cast<uint8_t>(value & 0x1F);
  if (strobeEdge) strobe(p);
}

}  // namespace reg

}  // namespace

struct ParallelPorts::State {
  Machine& machine;
  std::array<Port, 2> ports;

  explicit State(Machine& m) : machine(m) {}
};

ParallelPorts::ParallelPorts(Machine& machine) : state_(std::make_unique<State>(machine)) {
  const uint16_t bases[2] = {lpt1Base, lpt2Base};
  const uint16_t bdaWords[2] = {bda::lpt1Port, bda::lpt2Port};
  for (int i = 0; i < 2; ++i) {
    Port& port = state_->ports[i];
    port.owner = machine.config().lpt[i];
    port.sink = port.owner.get();
    port.clock = &machine.clock();
    uint16_t base = port.sink ? bases[i] : 0;
    machine.memory().write16(layout::biosDataSegment, bdaWords[i], base);
    if (!port.sink) continue;
    PortBus& bus = machine.ports();
    bus.attach(base, reg::readData, reg::writeData, &port);
    bus.attach(static_cast<uint16_t>(base + 1), reg::readStatus, nullptr, &port);
    bus.attach(static_cast<uint16_t>(base + 2), reg::readControl, reg::writeControl, &port);
  }
}

ParallelPorts::~ParallelPorts() = default;

void ParallelPorts::idle() {
  for (Port& p : state_->ports)
    if (p.sink) p.sink->idle(state_->machine.clock().nowUs());
}

}  // namespace pc
