#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace pc {

// The I/O port space. Devices attach a read and a write handler to the ports they
// decode; a port nobody decodes reads FFh (the floating data bus) and ignores writes.
class PortBus {
 public:
  using ReadHandler = std::function<uint8_t(uint16_t port)>;
  using WriteHandler = std::function<void(uint16_t port, uint8_t value)>;

  PortBus();

  void attach(uint16_t port, ReadHandler read, WriteHandler write);
  void attachRange(uint16_t first, uint16_t count, const ReadHandler& read, const WriteHandler& write);
  void detach(uint16_t port);
  bool claimed(uint16_t port) const;

  uint8_t in8(uint16_t port) const;
  void out8(uint16_t port, uint8_t value) const;
  // A 16-bit access is two byte accesses, low port first, as on the 8-bit ISA bus.
  uint16_t in16(uint16_t port) const;
  void out16(uint16_t port, uint16_t value) const;

 private:
  struct Handlers {
    ReadHandler read;
    WriteHandler write;
  };
  std::vector<Handlers> ports_;
};

}  // namespace pc
