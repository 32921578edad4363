#include "pc/parallel.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "pc/bios_data.h"
#include "pc/layout.h"
#include "pc/machine.h"

namespace pc {

namespace {

// How long nAck stays low after the printer took a byte.
constexpr uint64_t ackPulseUs = 10;
// The most bytes a port collects before it hands them to the printer.
constexpr std::size_t blockBytes = 4096;

struct Port {
  std::shared_ptr<PrinterSink> owner;
  PrinterSink* sink = nullptr;
  Clock* clock = nullptr;
  uint8_t data = 0;
  uint8_t control = ParallelPorts::controlInit | ParallelPorts::controlSelectIn;
  // The status lines as the printer showed them when last asked, and how many more
  // bytes it promised to take as it is; 0: ask again at the next access.
  uint8_t status = 0xFF;
  std::size_t credit = 0;
  uint64_t seenChanges = 0;
  uint64_t ackUntilUs = 0;
  // Bytes strobed but not yet handed to the printer, with their times.
  std::size_t pending = 0;
  std::array<uint8_t, blockBytes> bytes;
  std::array<uint64_t, blockBytes> timesUs;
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

// The collected bytes to the printer, for as long as it takes some. What it does not
// take stays first in line.
void handOff(Port& p) {
  std::size_t done = 0;
  while (done < p.pending) {
    const std::size_t taken =
        std::min(p.sink->writeBlock(p.bytes.data() + done, p.timesUs.data() + done, p.pending - done), p.pending - done);
    if (taken == 0) break;
    done += taken;
  }
  if (done == 0) return;
  std::copy(p.bytes.begin() + static_cast<std::ptrdiff_t>(done), p.bytes.begin() + static_cast<std::ptrdiff_t>(p.pending),
            p.bytes.begin());
  std::copy(p.timesUs.begin() + static_cast<std::ptrdiff_t>(done),
            p.timesUs.begin() + static_cast<std::ptrdiff_t>(p.pending), p.timesUs.begin());
  p.pending -= done;
}

// Hands over what is collected and asks the printer how it is now.
[[gnu::noinline]] void refresh(Port& p) {
  handOff(p);
  p.seenChanges = p.sink->statusChanges();
  const PrinterSink::Status s = p.sink->status();
  p.status = statusFor(s);
  p.credit = s == PrinterSink::Status::ready ? std::min(p.sink->readyBytes(), blockBytes - p.pending) : 0;
}

bool stale(const Port& p) { return p.credit == 0 || p.sink->statusChanges() != p.seenChanges; }

// The three registers of a port, each its own bus handler with the port as context.
namespace reg {

uint8_t readData(void* context, uint16_t) { return static_cast<Port*>(context)->data; }

uint8_t readStatus(void* context, uint16_t) {
  Port& p = *static_cast<Port*>(context);
  if (stale(p)) [[unlikely]]
    refresh(p);
  uint8_t status = p.status;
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

// The rising strobe edge. A printer that is busy or off line does not answer it: the
// byte is lost. A printer that promised no more bytes gets the collected ones at once,
// so that it sees every byte before its status is read again.
void strobe(Port& p) {
  if (stale(p)) [[unlikely]] {
    refresh(p);
    if (p.credit == 0) return;
  }
  const uint64_t now = p.clock->nowUs();
  p.bytes[p.pending] = p.data;
  p.timesUs[p.pending] = now;
  ++p.pending;
  p.ackUntilUs = now + ackPulseUs;
  if (--p.credit == 0) [[unlikely]]
    handOff(p);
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
  for (Port& p : state_->ports) {
    if (!p.sink) continue;
    handOff(p);
    p.sink->idle(state_->machine.clock().nowUs());
    // A printer may change as time passes: it is asked again at the next access.
    p.credit = 0;
  }
}

void ParallelPorts::flush() {
  for (Port& p : state_->ports)
    if (p.sink) handOff(p);
}

}  // namespace pc
