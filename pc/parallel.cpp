#include "pc/parallel.h"

#include <algorithm>
#include <cstddef>

#include "pc/bios_data.h"
#include "pc/layout.h"
#include "pc/machine.h"

namespace pc {

namespace {

uint8_t statusFor(PrinterSink::Status status) {
  using P = ParallelPort;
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

// The registers on the port bus too, for whoever reaches the bus itself.
uint8_t busRead(void* context, uint16_t port) { return static_cast<ParallelPort*>(context)->read(port & 3u); }
void busWrite(void* context, uint16_t port, uint8_t value) {
  static_cast<ParallelPort*>(context)->write(port & 3u, value);
}

}  // namespace

ParallelPort::ParallelPort(std::shared_ptr<PrinterSink> sink, Clock& clock)
    : sink_(std::move(sink)),
      clock_(clock),
      ackSeen_(clock.mode() == Clock::Mode::wallClock || clock.stepUs() < ackPulseUs) {
  // Takes the first free slot in the sink, through which statusChanged() zeroes limit_. One sink
  // on both LPT ports fills both slots.
  for (std::size_t*& limit : sink_->portLimits_.at)
    if (!limit) {
      limit = &limit_;
      break;
    }
}

ParallelPort::~ParallelPort() {
  // The sink is shared and may outlive the port, so its pointer into this object has to go.
  for (std::size_t*& limit : sink_->portLimits_.at)
    if (limit == &limit_) limit = nullptr;
}

void ParallelPort::handOff() {
  std::size_t done = 0;
  while (done < pending_) {
    const std::size_t taken = std::min(
        sink_->writeBlock(bytes_.data() + done, timesUs_.data() + done, pending_ - done), pending_ - done);
    if (taken == 0) break;
    done += taken;
  }
  if (done == 0) return;
  handed_ += done;
  lastHandedUs_ = timesUs_[done - 1];
  const auto from = static_cast<std::ptrdiff_t>(done), to = static_cast<std::ptrdiff_t>(pending_);
  std::copy(bytes_.begin() + from, bytes_.begin() + to, bytes_.begin());
  std::copy(timesUs_.begin() + from, timesUs_.begin() + to, timesUs_.begin());
  pending_ -= done;
}

void ParallelPort::refresh() {
  handOff();
  const PrinterSink::Status s = sink_->status();
  status_ = statusFor(s);
  // The limit counts the bytes left over too: 96 kept and 5000 promised give 96 + min(5000, 4000)
  // = 4096, the size of the arrays.
  limit_ =
      s == PrinterSink::Status::ready ? pending_ + std::min(sink_->readyBytes(), blockBytes - pending_) : 0;
}

void ParallelPort::idle(uint64_t nowUs) {
  handOff();
  sink_->idle(nowUs);
  // A printer may change as time passes: it is asked again at the next access.
  limit_ = 0;
}

ParallelPorts::ParallelPorts(Machine& machine) : machine_(machine) {
  const uint16_t bases[2] = {lpt1Base, lpt2Base};
  const uint16_t bdaWords[2] = {bda::lpt1Port, bda::lpt2Port};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::shared_ptr<PrinterSink>& sink = machine.config().lpt[i];
    const uint16_t base = sink ? bases[i] : 0;
    machine.memory().write16(layout::biosDataSegment, bdaWords[i], base);
    if (!sink) continue;
    ports_[i] = std::make_unique<ParallelPort>(sink, machine.clock());
    ParallelPort* port = ports_[i].get();
    PortBus& bus = machine.ports();
    bus.attach(base, busRead, busWrite, port);
    // With no write handler, writes to the status register are ignored.
    bus.attach(static_cast<uint16_t>(base + 1), busRead, nullptr, port);
    bus.attach(static_cast<uint16_t>(base + 2), busRead, busWrite, port);
  }
}

ParallelPorts::~ParallelPorts() = default;

void ParallelPorts::idle() {
  for (auto& p : ports_)
    if (p) p->idle(machine_.clock().nowUs());
}

uint64_t ParallelPorts::bytesSent() const {
  uint64_t n = 0;
  for (const auto& p : ports_)
    if (p) n += p->bytesSent();
  return n;
}

uint64_t ParallelPorts::lastByteUs() const {
  uint64_t last = 0;
  for (const auto& p : ports_)
    if (p) last = std::max(last, p->lastByteUs());
  return last;
}

void ParallelPorts::flush() {
  for (auto& p : ports_)
    if (p) p->handOff();
}

}  // namespace pc
