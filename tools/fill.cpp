#include "tools/fill.h"

#include <utility>

#include "display/input.h"
#include "display/patterns.h"
#include "display/raster.h"
#include "pc/memory.h"
#include "ui/editor.h"
#include "ui/ink.h"
#include "ui/status_line.h"

namespace tess {
namespace {

// The drawing area as saveRect left it in the UndoBuffer: rectBufferPitch bytes a row,
// pixel x of row y in byte (x - left) / 8 of row y - top.
class Snapshot {
 public:
  Snapshot(Editor& ed, uint8_t seed) : layout_(ed.display.layout), seed_(seed) {
    bytes_ = ed.pc.memory().span(pc::Memory::linear(ed.display.work.undoBuffer, 0), 0x10000);
  }
  bool valid() const { return bytes_ != nullptr; }
  // Everything outside the drawing area counts as blocked, so the scans stop at its edges without
  // tests of their own. Inside it, a pixel is blocked when it differs from the start value, which
  // includes pixels already marked.
  bool blocked(int x, int y) const {
    const ScreenLayout& l = layout_;
    if (x < l.drawLeft || x > l.drawRight || y < l.drawTop || y > l.drawBottom) return true;
    const int column = x - l.drawLeft;
    const uint8_t b = bytes_[(y - l.drawTop) * rectBufferPitch + column / 8];
    return ((b >> (7 - column % 8)) & 1) != seed_;
  }
  // The first x from `from` up to `to` whose blocked test is `wanted`, else to + 1.
  // Whole snapshot bytes of the other kind are passed over at once.
  int scanRight(int from, int to, int y, bool wanted) const {
    const ScreenLayout& l = layout_;
    if (y < l.drawTop || y > l.drawBottom) return wanted ? from : to + 1;
    // The byte in which no pixel can be the wanted one. With seed 1, a search for a blocked pixel
    // skips 0xFF, eight open pixels, and a search for an open one skips 0x00; seed 0 swaps the
    // two.
    const uint8_t skip = (seed_ != 0) == wanted ? 0xFF : 0x00;
    int x = from;
    while (x <= to) {
      if (x < l.drawLeft || x > l.drawRight) {
        if (wanted) return x;
        ++x;
        continue;
      }
      const int column = x - l.drawLeft;
      // A byte is skipped only from its first pixel and only if its eight columns lie within both
      // limits; otherwise the pixels are tested one by one.
      if (column % 8 == 0 && x + 7 <= to && x + 7 <= l.drawRight &&
          bytes_[(y - l.drawTop) * rectBufferPitch + column / 8] == skip) {
        x += 8;
        continue;
      }
      if (blocked(x, y) == wanted) return x;
      ++x;
    }
    return to + 1;
  }
  // The mirror image: the first x from `from` down to `to`, else to - 1.
  int scanLeft(int from, int to, int y, bool wanted) const {
    const ScreenLayout& l = layout_;
    if (y < l.drawTop || y > l.drawBottom) return wanted ? from : to - 1;
    const uint8_t skip = (seed_ != 0) == wanted ? 0xFF : 0x00;
    int x = from;
    while (x >= to) {
      if (x < l.drawLeft || x > l.drawRight) {
        if (wanted) return x;
        --x;
        continue;
      }
      const int column = x - l.drawLeft;
      // Going left, a byte is entered at its last pixel, column % 8 == 7.
      if (column % 8 == 7 && x - 7 >= to && bytes_[(y - l.drawTop) * rectBufferPitch + column / 8] == skip) {
        x -= 8;
        continue;
      }
      if (blocked(x, y) == wanted) return x;
      --x;
    }
    return to - 1;
  }

 private:
  const ScreenLayout& layout_;
  uint8_t seed_;
  const uint8_t* bytes_ = nullptr;
};

enum class Direction { up, down };

// left and right are the inclusive ends of the span already painted in the neighbouring row; row
// is the one still to be examined.
struct Entry {
  Direction direction;
  int row, left, right;
};

class SpanStack {
 public:
  explicit SpanStack(Editor& ed) {
    auto& mem = ed.pc.memory();
    const uint16_t base = ed.display.work.segment;
    rows_ = mem.span(pc::Memory::linear(static_cast<uint16_t>(base + fillStack::rowsOffset), 0),
                     fillStack::arrayBytes);
    lefts_ = mem.span(pc::Memory::linear(static_cast<uint16_t>(base + fillStack::leftsOffset), 0),
                      fillStack::arrayBytes);
    rights_ = mem.span(pc::Memory::linear(static_cast<uint16_t>(base + fillStack::rightsOffset), 0),
                       fillStack::arrayBytes);
  }
  bool valid() const { return rows_ && lefts_ && rights_; }
  bool empty() const { return top_ < 0; }
  // A full stack drops the span; the seed's own two pushes come first and always fit.
  void push(Direction d, int row, int left, int right) {
    if (top_ + 1 >= fillStack::capacity) return;
    ++top_;
    // The sign carries the direction: row 57 upwards is stored as -57. Zero has no sign, so an
    // upward row must be at least 1 to be read back as such.
    put(rows_, d == Direction::up ? -row : row);
    put(lefts_, left);
    put(rights_, right);
  }
  // Needs a stack that is not empty. The three values are read before top_ moves, since get uses
  // it as the index.
  Entry pop() {
    const int row = get(rows_);
    Entry e{row < 0 ? Direction::up : Direction::down, row < 0 ? -row : row, get(lefts_), get(rights_)};
    --top_;
    return e;
  }

 private:
  void put(uint8_t* array, int value) const {
    const auto v = static_cast<uint16_t>(value);
    array[2 * top_] = static_cast<uint8_t>(v);
    array[2 * top_ + 1] = static_cast<uint8_t>(v >> 8);
  }
  int get(const uint8_t* array) const {
    // The cast to int16_t brings back the sign of the stored 16-bit value, which pop needs to tell
    // the directions apart.
    return static_cast<int16_t>(array[2 * top_] | array[2 * top_ + 1] << 8);
  }

  uint8_t* rows_ = nullptr;
  uint8_t* lefts_ = nullptr;
  uint8_t* rights_ = nullptr;
  int top_ = -1;
};

class RegionFill {
 public:
  RegionFill(Editor& ed, const Snapshot& snapshot, SpanStack& stack, int16_t pattern)
      : ed_(ed), snapshot_(snapshot), stack_(stack), pattern_(pattern) {}

  // The point itself must be open already, as the scans start beside it. l and r are the blocked
  // columns on either side, so the run is l + 1 to r - 1.
  void seed(int x, int y) {
    const int l = runLeft(x - 1, y);
    const int r = runRight(x + 1, y);
    paint(l + 1, r - 1, y);
    stack_.push(Direction::up, y - 1, l + 1, r - 1);
    stack_.push(Direction::down, y + 1, l + 1, r - 1);
  }

  void run() {
    while (!stack_.empty()) examine(stack_.pop());
  }

 private:
  bool blocked(int x, int y) const { return snapshot_.blocked(x, y); }
  void paint(int x1, int x2, int y) {
    if (x2 < x1) std::swap(x1, x2);
    if (ed_.tools.fillMarking)
      markFillSnapshot(ed_, static_cast<int16_t>(x1), static_cast<int16_t>(x2), static_cast<int16_t>(y));
    fillPatternSpan(ed_, pattern_, static_cast<int16_t>(x1), static_cast<int16_t>(x2), static_cast<int16_t>(y),
                    ed_.app.drawColour);
  }
  // The first unblocked column from c on, or xr + 1.
  int nextOpen(int c, int xr, int row) const { return snapshot_.scanRight(c, xr, row, false); }
  // The first blocked column left of a run, from x down (column -1 at the latest), and
  // right of it, from x up (the column after the area's right edge at the latest).
  int runLeft(int x, int row) const { return snapshot_.scanLeft(x, 0, row, true); }
  int runRight(int x, int row) const {
    return snapshot_.scanRight(x, ed_.display.layout.drawRight + 1, row, true);
  }

  // Example for a downward entry at row 50 with span 10 to 20 and open runs 7 to 15 and 18 to 24.
  // The first run stacks 7 to 9 for row 49 and 7 to 15 for row 51. The second passes the right
  // end, so it stacks 21 to 24 for row 49 and 18 to 24 for row 51, and the search ends.
  void examine(const Entry& e) {
    const int bottom = ed_.display.layout.drawBottom;
    const bool down = e.direction == Direction::down;
    const Direction back = down ? Direction::up : Direction::down;
    const int behind = down ? e.row - 1 : e.row + 1;
    const int ahead = down ? e.row + 1 : e.row - 1;
    // If the row has no open pixel under the span, c becomes e.right + 1 and the entry is
    // finished.
    int c = nextOpen(e.left, e.right, e.row);
    while (c <= e.right) {
      const int l = runLeft(c - 1, e.row);
      const int r = runRight(c + 1, e.row);
      paint(l + 1, r - 1, e.row);
      // Shadows: what the run adds beyond the parent span is examined backwards too.
      if (l < e.left - 1) stack_.push(back, behind, l + 1, e.left - 1);
      if (r <= e.right) {
        // Nothing is stacked below the last row. Rows above the area may be stacked, but they are
        // blocked throughout and yield no run.
        if (!down || e.row < bottom) stack_.push(e.direction, ahead, l + 1, r - 1);
        c = nextOpen(r, e.right, e.row);
        continue;
      }
      // The run reaches at least e.right. If it ends exactly there, the span stacked backwards has
      // its left end one past its right end, and examine finds nothing in it.
      if (down) {
        stack_.push(Direction::up, behind, e.right + 1, r - 1);
        if (e.row < bottom) stack_.push(Direction::down, ahead, l + 1, r - 1);
      } else {
        if (e.row < bottom) stack_.push(Direction::down, behind, e.right + 1, r - 1);
        stack_.push(Direction::up, ahead, l + 1, r - 1);
      }
      return;
    }
  }

  Editor& ed_;
  const Snapshot& snapshot_;
  SpanStack& stack_;
  int16_t pattern_;
};

}  // namespace

void markFillSnapshot(Editor& ed, int16_t x1, int16_t x2, int16_t y) {
  const ScreenLayout& l = ed.display.layout;
  if (y < l.drawTop || y > l.drawBottom) return;
  if (x1 < l.drawLeft) x1 = l.drawLeft;
  if (x2 > l.drawRight) x2 = l.drawRight;
  auto& mem = ed.pc.memory();
  const uint32_t rowStart = uint32_t{rectBufferPitch} * static_cast<uint32_t>(y - l.drawTop);
  for (int x = x1; x <= x2; ++x) {
    const int column = x - l.drawLeft;
    const auto offset = static_cast<uint16_t>(rowStart + static_cast<uint32_t>(column / 8));
    const uint32_t a = pc::Memory::linear(ed.display.work.undoBuffer, offset);
    const auto bit = static_cast<uint8_t>(0x80 >> (column % 8));
    const uint8_t b = mem.read8(a);
    // With seed 1, marking column 3 of a byte 0xFF clears bit 0x10 and leaves 0xEF.
    mem.write8(a, ed.tools.fillSeedValue ? static_cast<uint8_t>(b & ~bit) : static_cast<uint8_t>(b | bit));
  }
}

void fillRegion(Editor& ed, int16_t x, int16_t y, int16_t pattern) {
  if (ed.display.work.segment == 0) return;
  // The start value comes from the screen while the tests use the snapshot, so the two must agree
  // at this point when the fill begins.
  const auto seedValue = static_cast<uint8_t>(getPixel(ed, x, y));
  const Snapshot snapshot(ed, seedValue);
  SpanStack stack(ed);
  if (!snapshot.valid() || !stack.valid() || snapshot.blocked(x, y)) return;
  // Set before the first run is painted, since markFillSnapshot reads it.
  ed.tools.fillSeedValue = seedValue;
  RegionFill fill(ed, snapshot, stack, pattern);
  fill.seed(x, y);
  fill.run();
}

void fillTrack(Editor& ed) {
  const MouseState& m = ed.display.mouse;
  showReadout(ed, m.x, m.y, -1, -1);
  if (m.left != Button::released || ed.display.work.segment == 0) return;
  const ScreenLayout& l = ed.display.layout;
  ToolsState& t = ed.tools;
  hideMouse(ed);
  t.fillMarking = true;
  saveRect(ed, l.drawLeft, l.drawTop, static_cast<int16_t>(l.drawRight - l.drawLeft + 1),
           static_cast<int16_t>(l.drawBottom - l.drawTop + 1), {ed.display.work.undoBuffer, 0});
  fillRegion(ed, m.x, m.y, t.patternIndex);
  t.fillMarking = false;
  ed.app.undoArmed = true;
  showMouse(ed);
}

}  // namespace tess
