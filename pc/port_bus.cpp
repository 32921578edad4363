#include "pc/port_bus.h"

namespace pc {

PortBus::PortBus() : ports_(0x10000) {}

void PortBus::attach(uint16_t port, ReadHandler read, WriteHandler write) {
  ports_[port] = Handlers{std::move(read), std::move(write)};
}

void PortBus::attachRange(uint16_t first, uint16_t count, const ReadHandler& read,
                          const WriteHandler& write) {
  for (uint32_t p = first; p < static_cast<uint32_t>(first) + count && p < 0x10000; ++p)
    attach(static_cast<uint16_t>(p), read, write);
}

void PortBus::detach(uint16_t port) { ports_[port] = Handlers{}; }

bool PortBus::claimed(uint16_t port) const { return ports_[port].read || ports_[port].write; }

uint8_t PortBus::in8(uint16_t port) const {
  const Handlers& h = ports_[port];
  return h.read ? h.read(port) : 0xFF;
}

void PortBus::out8(uint16_t port, uint8_t value) const {
  const Handlers& h = ports_[port];
  if (h.write) h.write(port, value);
}

uint16_t PortBus::in16(uint16_t port) const {
  uint8_t lo = in8(port);
  uint8_t hi = in8(static_cast<uint16_t>(port + 1));
  return static_cast<uint16_t>(lo | (hi << 8));
}

void PortBus::out16(uint16_t port, uint16_t value) const {
  out8(port, static_cast<uint8_t>(value));
  out8(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

}  // namespace pc
