/*
 * Hands out, frees and resizes paragraphs of emulated memory by splitting and joining entries of
 * one vector, kept in address order without gaps. The vector is the authority: each change ends in
 * mirror(), which rewrites the control blocks, and nothing is read back from them. Free blocks
 * never stay side by side, because release and resize join them at once, so looking one entry
 * ahead is enough.
 */
#include "pc/dos_memory.h"

#include <algorithm>

#include "pc/dos_errors.h"
#include "pc/memory.h"

namespace pc {

DosArena::DosArena(Memory& memory, uint16_t first, uint16_t top, uint16_t owner)
    : memory_(memory), owner_(owner) {
  // The control block takes the paragraph at `first`: first 1000h and top 9000h leave 7FFFh. A
  // range without room for data gives a block of size 0 instead of wrapping around.
  uint16_t size = top > first + 1 ? static_cast<uint16_t>(top - first - 1) : 0;
  blocks_.push_back({static_cast<uint16_t>(first + 1), size, false});
  mirror();
}

int DosArena::find(uint16_t segment) const {
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    if (blocks_[i].segment == segment && blocks_[i].used) return static_cast<int>(i);
  }
  return -1;
}

uint16_t DosArena::largestFree() const {
  uint16_t best = 0;
  for (const Block& b : blocks_) {
    if (!b.used) best = std::max(best, b.size);
  }
  return best;
}

DosArena::Result DosArena::allocate(uint16_t paragraphs) {
  // First fit, DOS's default strategy.
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    Block& b = blocks_[i];
    if (b.used || b.size < paragraphs) continue;
    if (b.size > paragraphs) {
      // The remainder pays one paragraph for its own control block: 10 paragraphs split for a
      // request of 9 leave a free block of size 0.
      Block rest{static_cast<uint16_t>(b.segment + paragraphs + 1),
                 static_cast<uint16_t>(b.size - paragraphs - 1), false};
      b.size = paragraphs;
      blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
    }
    blocks_[i].used = true;
    uint16_t segment = blocks_[i].segment;
    mirror();
    return {0, segment, 0};
  }
  return {dosError::insufficientMemory, 0, largestFree()};
}

DosArena::Result DosArena::release(uint16_t segment) {
  int i = find(segment);
  if (i < 0) return {dosError::invalidBlock, 0, 0};
  blocks_[static_cast<std::size_t>(i)].used = false;
  mergeFreeAfter(static_cast<std::size_t>(i));
  // The following neighbour is already joined; now the preceding free block may swallow the
  // result, after which index i is stale.
  if (i > 0 && !blocks_[static_cast<std::size_t>(i) - 1].used)
    mergeFreeAfter(static_cast<std::size_t>(i) - 1);
  mirror();
  return {};
}

DosArena::Result DosArena::resize(uint16_t segment, uint16_t paragraphs) {
  int found = find(segment);
  if (found < 0) return {dosError::invalidBlock, 0, 0};
  std::size_t i = static_cast<std::size_t>(found);
  // Growing may take the free block that follows, MCB included.
  uint32_t room = blocks_[i].size;
  if (i + 1 < blocks_.size() && !blocks_[i + 1].used) room += 1u + blocks_[i + 1].size;
  if (paragraphs > room) return {dosError::insufficientMemory, 0, static_cast<uint16_t>(room)};
  if (i + 1 < blocks_.size() && !blocks_[i + 1].used)
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  // Take all the room, then cut back: a block of 10 with 5 free behind it has room 16, and
  // resizing to 12 leaves 3 free.
  blocks_[i].size = static_cast<uint16_t>(room);
  if (room > paragraphs) {
    Block rest{static_cast<uint16_t>(segment + paragraphs + 1), static_cast<uint16_t>(room - paragraphs - 1),
               false};
    blocks_[i].size = paragraphs;
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
  }
  mirror();
  return {0, segment, 0};
}

void DosArena::mergeFreeAfter(std::size_t i) {
  while (i + 1 < blocks_.size() && !blocks_[i].used && !blocks_[i + 1].used) {
    blocks_[i].size = static_cast<uint16_t>(blocks_[i].size + 1 + blocks_[i + 1].size);
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
}

void DosArena::mirror() {
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    const Block& b = blocks_[i];
    uint16_t mcb = static_cast<uint16_t>(b.segment - 1);
    memory_.write8(mcb, 0, i + 1 == blocks_.size() ? 'Z' : 'M');
    // An owner word of 0 marks the block as free.
    memory_.write16(mcb, 1, b.used ? owner_ : 0);
    memory_.write16(mcb, 3, b.size);
  }
}

}  // namespace pc
