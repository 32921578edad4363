/*
 * Copies the drawing area between screen memory and the UndoBuffer, row by row. saveUndo leaves
 * the row count, width and a checksum of the copy in DisplayState, and restoreUndo paints only
 * while these still match the buffer and the current window. A mismatch voids the record, so
 * nothing is restored until saveUndo makes a new one.
 */
#include "display/undo.h"

#include <cstring>

#include "display/display.h"
#include "display/geometry.h"
#include "display/input.h"
#include "display/viewport.h"

namespace tess {
namespace {

// 512 rows of 128 bytes fill 64 KB; a taller window is saved only that far down.
constexpr int16_t maxUndoRows = static_cast<int16_t>(0x10000 / undoRowPitch);

// Menus, dialogs, the fill and the merge borrow the UndoBuffer as scratch, and a
// redo must not paint what they left there over the picture; the checksum tells.
uint32_t checksum(Display& ed, int16_t rows, uint16_t widthBytes) {
  uint32_t h = 2166136261u;
  const auto& mem = ed.pc.memory();
  const uint32_t base = pc::Memory::linear(ed.display.work.undoBuffer, 0);
  for (int16_t i = 0; i < rows; ++i) {
    const uint8_t* row = mem.span(base + uint32_t{undoRowPitch} * static_cast<uint32_t>(i), widthBytes);
    if (!row) break;
    for (uint16_t b = 0; b < widthBytes; ++b) h = (h ^ row[b]) * 16777619u;
  }
  return h;
}

enum class Direction { screenToBuffer, bufferToScreen };

void copyArea(Display& ed, int16_t rows, Direction direction) {
  const DrawingWindow w = drawingWindow(ed);
  const DisplayState& d = ed.display;
  const PixelAddress start = pixelAddress(d, w.x, w.y);
  const auto bytes = static_cast<uint16_t>(w.widthBytes);
  auto& mem = ed.pc.memory();
  uint16_t offset = start.offset;
  const uint32_t base = pc::Memory::linear(d.work.undoBuffer, 0);
  for (int16_t i = 0; i < rows; ++i) {
    uint8_t* buffer = mem.span(base + uint32_t{undoRowPitch} * static_cast<uint32_t>(i), bytes);
    uint8_t* screen = mem.span(pc::Memory::linear(start.segment, offset), bytes);
    if (buffer && screen) {
      if (direction == Direction::screenToBuffer)
        std::memcpy(buffer, screen, bytes);
      else
        std::memcpy(screen, buffer, bytes);
    }
    // The step is taken even for a row that could not be copied, so that later rows keep their
    // places.
    offset = nextRowOffset(d.geometry, static_cast<uint16_t>(offset + bytes), bytes);
  }
}

}  // namespace

void saveUndo(Display& ed) {
  if (ed.display.work.segment == 0) return;
  const DrawingWindow w = drawingWindow(ed);
  const int16_t rows = w.height < maxUndoRows ? w.height : maxUndoRows;
  hideMouse(ed);
  copyArea(ed, rows, Direction::screenToBuffer);
  showMouse(ed);
  ed.display.undoRows = rows;
  ed.display.undoWidthBytes = static_cast<uint16_t>(w.widthBytes);
  // Hashed from the buffer after the copy, over the rows and width that restoreUndo hashes again.
  ed.display.undoChecksum = checksum(ed, rows, ed.display.undoWidthBytes);
}

int16_t restoreUndo(Display& ed) {
  DisplayState& d = ed.display;
  if (d.work.segment == 0 || d.undoRows <= 0) return 0;
  const DrawingWindow w = drawingWindow(ed);
  if (w.widthBytes != d.undoWidthBytes || checksum(ed, d.undoRows, d.undoWidthBytes) != d.undoChecksum) {
    d.undoRows = 0;
    return 0;
  }
  // With 300 rows saved, a window of 320 rows gets 300 back and one of 280 gets 280; the checksum
  // above needs all 300 either way.
  const int16_t rows = d.undoRows < w.height ? d.undoRows : w.height;
  hideMouse(ed);
  copyArea(ed, rows, Direction::bufferToScreen);
  showMouse(ed);
  return 1;
}

}  // namespace tess
