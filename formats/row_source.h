#pragma once
#include <cstdint>

#include "display/page.h"
#include "pc/memory.h"

namespace tess {

// A byte of far memory as segment:offset.
struct FarAddress {
  uint16_t segment = 0;
  uint16_t offset = 0;
  uint32_t linear() const { return pc::Memory::linear(segment, offset); }
};

// The top-left byte of page row `row`, byte column `column`.
inline FarAddress pageAddress(const WorkMemory& work, int16_t row, uint16_t column) {
  const PageRow r = pageRow(work, row);
  return {r.segment, static_cast<uint16_t>(r.offset + column)};
}

// What a writer saves: a rectangle of the PageBuffer by its top-left byte, its width
// in pixels (a multiple of 8) and its rows.
struct PageRect {
  FarAddress topLeft;
  uint16_t widthPixels = 0;
  uint16_t rows = 0;
  uint16_t rowBytes() const { return static_cast<uint16_t>(widthPixels / 8); }
};

// Every writer refuses a rectangle that no page holds: it writes nothing for it.
inline bool fitsPage(const PageRect& r) {
  return r.widthPixels % 8 == 0 && r.widthPixels >= 8 && r.widthPixels <= page::width && r.rows >= 1 &&
         r.rows <= page::height;
}

// Walks PageBuffer rows downwards at one byte column: 158 bytes a row, and from the
// 414th row of a bank on to the same column of the next 64 KB bank.
class PageRowWalker {
 public:
  explicit PageRowWalker(FarAddress start) : at_(start) {}
  uint32_t linear() const { return at_.linear(); }
  void next() {
    uint32_t offset = uint32_t{at_.offset} + page::bytesPerRow;
    if (offset >= page::bytesPerBank) {
      offset -= page::bytesPerBank;
      at_.segment = static_cast<uint16_t>(at_.segment + 0x1000);
    }
    at_.offset = static_cast<uint16_t>(offset);
  }

 private:
  FarAddress at_;
};

// The rows of a PageRect, one at a time, copied out of far memory into a row buffer
// as each writer does before it encodes a row.
class PageRowSource {
 public:
  PageRowSource(const pc::Memory& memory, const PageRect& rect)
      : memory_(memory), walker_(rect.topLeft), rowBytes_(rect.rowBytes()) {}
  uint16_t rowBytes() const { return rowBytes_; }
  // Copies the current row into out (rowBytes bytes) and steps to the next one.
  void readRow(uint8_t* out) {
    memory_.readBlock(walker_.linear(), out, rowBytes_);
    walker_.next();
  }

 private:
  const pc::Memory& memory_;
  PageRowWalker walker_;
  uint16_t rowBytes_;
};

}  // namespace tess
