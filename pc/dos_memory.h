#pragma once
#include <cstdint>
#include <vector>

namespace pc {

class Memory;

// The DOS memory arena: a chain of blocks, each preceded by a one-paragraph memory
// control block, from the first free segment to the top of conventional memory.
// The chain is kept here and mirrored into the address space (byte 'M' or 'Z' for
// the last, the owner word, the size word), where a program that looks finds it.
class DosArena {
 public:
  struct Result {
    uint16_t error = 0;    // 0, or the DOS error code
    uint16_t segment = 0;  // the block (allocate)
    uint16_t largest = 0;  // paragraphs that would have fitted (insufficient memory)
  };

  // Blocks may use [first + 1, top); the MCB of the first block sits at `first`.
  DosArena(Memory& memory, uint16_t first, uint16_t top, uint16_t owner);

  Result allocate(uint16_t paragraphs);
  Result release(uint16_t segment);
  Result resize(uint16_t segment, uint16_t paragraphs);
  uint16_t largestFree() const;

 private:
  struct Block {
    uint16_t segment;  // first paragraph of the data, after its MCB
    uint16_t size;     // paragraphs
    bool used;
  };
  int find(uint16_t segment) const;
  void mergeFreeAfter(std::size_t index);
  void mirror();

  Memory& memory_;
  uint16_t owner_;
  std::vector<Block> blocks_;
};

}  // namespace pc
