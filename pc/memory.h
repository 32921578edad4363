#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace pc {

// The real-mode address space: 1 MiB plus the 64 KiB that segment:offset can reach
// above it (FFFF:FFFF is 10FFEFh). Every linear address the programs can form lies
// inside, so no access ever leaves the array; 16-bit accesses at the very last byte
// wrap to 0 as the 8086 address bus did.
class Memory {
 public:
  static constexpr uint32_t size = 0x110000;

  Memory() : bytes_(size) {}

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

  void clear() { std::fill(bytes_.begin(), bytes_.end(), 0); }

 private:
  // Zeroed by calloc rather than written: the pages of the address space a program
  // never touches are never faulted in, which is most of the start of a short run.
  template <class T>
  struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(std::size_t n) {
      void* p = std::calloc(n, sizeof(T));
      if (!p) throw std::bad_alloc();
      return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    template <class U>
    void construct(U*) noexcept {}  // calloc's zeros are the value
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    bool operator==(const ZeroedAllocator&) const { return true; }
  };
  std::vector<uint8_t, ZeroedAllocator<uint8_t>> bytes_;
};

}  // namespace pc
