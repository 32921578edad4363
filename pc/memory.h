#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace pc {

// The real-mode address space: 1 MiB plus the 64 KiB that segment:offset can reach
// above it (FFFF:FFFF is 10FFEFh). Every linear address the programs can form lies
// inside, so no access ever leaves the array; 16-bit accesses at the very last byte
// wrap to 0 as the 8086 address bus did.
class Memory {
 public:
  static constexpr uint32_t size = 0x110000;

  Memory();

  static constexpr uint32_t linear(uint16_t segment, uint16_t offset) {
    return (static_cast<uint32_t>(segment) << 4) + offset;
  }

  uint8_t read8(uint32_t address) const { return bytes_[address % size]; }
  void write8(uint32_t address, uint8_t value) { bytes_[address % size] = value; }
  uint16_t read16(uint32_t address) const {
    return static_cast<uint16_t>(read8(address) | (read8(address + 1) << 8));
  }
  void write16(uint32_t address, uint16_t value) {
    write8(address, static_cast<uint8_t>(value));
    write8(address + 1, static_cast<uint8_t>(value >> 8));
  }

  uint8_t read8(uint16_t segment, uint16_t offset) const { return read8(linear(segment, offset)); }
  void write8(uint16_t segment, uint16_t offset, uint8_t v) { write8(linear(segment, offset), v); }
  uint16_t read16(uint16_t segment, uint16_t offset) const { return read16(linear(segment, offset)); }
  void write16(uint16_t segment, uint16_t offset, uint16_t v) { write16(linear(segment, offset), v); }

  // Block copies between the address space and host buffers; the range is cut at the
  // end of the address space (the part beyond it reads as 0 and is not written).
  void readBlock(uint32_t address, void* out, std::size_t count) const;
  void writeBlock(uint32_t address, const void* in, std::size_t count);
  void fill(uint32_t address, uint8_t value, std::size_t count);

  // Direct access for the devices and the fast paths; `count` bytes from `address`
  // must fit (checked), otherwise nullptr.
  uint8_t* span(uint32_t address, std::size_t count);
  const uint8_t* span(uint32_t address, std::size_t count) const;

  void clear() { std::fill_n(bytes_.get(), size, uint8_t{0}); }

 private:
  struct Free {
    void operator()(uint8_t* p) const;
  };
  // Zeroed by the allocator: fresh pages from the system are zero already, so a
  // machine that never touches most of its memory does not pay for clearing it.
  std::unique_ptr<uint8_t[], Free> bytes_;
};

}  // namespace pc
