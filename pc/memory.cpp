/*
 * Holds the emulated address space in one heap block and clamps block accesses to it. The block
 * calls here ask inRange() how much fits; copies and fills are then shortened, while span()
 * refuses outright. Unlike the single-byte accessors, none of them wraps.
 */
#include "pc/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace pc {

namespace {
std::size_t inRange(uint32_t address, std::size_t count) {
  if (address >= Memory::size) return 0;
  // Subtracting avoids an address + count that could overflow: 32 bytes at 10FFF0h give 16.
  return std::min<std::size_t>(count, Memory::size - address);
}
}  // namespace

Memory::Memory() : bytes_(static_cast<uint8_t*>(std::calloc(size, 1))) {
  if (!bytes_) throw std::bad_alloc();
}

// Memory from calloc must go back through free, not delete[].
void Memory::Free::operator()(uint8_t* p) const { std::free(p); }

void Memory::readBlock(uint32_t address, void* out, std::size_t count) const {
  std::size_t n = inRange(address, count);
  if (n) std::memcpy(out, bytes_.get() + address, n);
  if (n < count) std::memset(static_cast<uint8_t*>(out) + n, 0, count - n);
}

void Memory::writeBlock(uint32_t address, const void* in, std::size_t count) {
  std::size_t n = inRange(address, count);
  if (n) std::memcpy(bytes_.get() + address, in, n);
}

void Memory::fill(uint32_t address, uint8_t value, std::size_t count) {
  std::size_t n = inRange(address, count);
  if (n) std::memset(bytes_.get() + address, value, n);
}

uint8_t* Memory::span(uint32_t address, std::size_t count) {
  return inRange(address, count) == count ? bytes_.get() + address : nullptr;
}

const uint8_t* Memory::span(uint32_t address, std::size_t count) const {
  return inRange(address, count) == count ? bytes_.get() + address : nullptr;
}

}  // namespace pc
