#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace pc {

// The I/O port space. Devices attach a read and a write handler to the ports they
// decode; a port nobody decodes reads FFh (the floating data bus) and ignores writes.
//
// Each port is a pair of plain function pointers with a context, so that an access
// costs one indirect call; the std::function form is kept for devices whose ports are
// rarely touched and goes through a trampoline.
class PortBus {
 public:
  using ReadHandler = std::function<uint8_t(uint16_t port)>;
  using WriteHandler = std::function<void(uint16_t port, uint8_t value)>;
  using ReadFn = uint8_t (*)(void* context, uint16_t port);
  using WriteFn = void (*)(void* context, uint16_t port, uint8_t value);

  PortBus();

  void attach(uint16_t port, ReadHandler read, WriteHandler write);
  void attachRange(uint16_t first, uint16_t count, const ReadHandler& read, const WriteHandler& write);
  // A null function leaves that direction undecoded. `context` must outlive the
  // attachment.
  void attach(uint16_t port, ReadFn read, WriteFn write, void* context);
  void detach(uint16_t port);
  bool claimed(uint16_t port) const;

  uint8_t in8(uint16_t port) const {
    const Slot& s = slots_[index_[port]];
    return s.read(s.context, port);
  }
  void out8(uint16_t port, uint8_t value) const {
    const Slot& s = slots_[index_[port]];
    s.write(s.context, port, value);
  }
  // A 16-bit access is two byte accesses, low port first, as on the 8-bit ISA bus.
  uint16_t in16(uint16_t port) const {
    const uint8_t lo = in8(port);
    const uint8_t hi = in8(static_cast<uint16_t>(port + 1));
    return static_cast<uint16_t>(lo | (hi << 8));
  }
  void out16(uint16_t port, uint16_t value) const {
    out8(port, static_cast<uint8_t>(value));
    out8(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
  }

 private:
  struct Slot {
    ReadFn read;
    WriteFn write;
    void* context;
  };
  struct Handlers {
    ReadHandler read;
    WriteHandler write;
  };
  Slot& slotOf(uint16_t port);
  static uint8_t floatingRead(void*, uint16_t);
  static void ignoredWrite(void*, uint16_t, uint8_t);

  struct Free {
    void operator()(uint16_t* p) const;
  };
  // Slot 0 is the undecoded port; a port that was ever attached keeps its own slot.
  // The index of all 64 K ports starts as zeros, which costs the machine's start no
  // writes of a table of handlers: the allocator's fresh pages are zero already.
  std::vector<Slot> slots_;
  std::unique_ptr<uint16_t[], Free> index_;
  // The std::function handlers; a map node keeps its address, which the slot holds.
  std::map<uint16_t, Handlers> functions_;
};

}  // namespace pc
