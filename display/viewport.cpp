/*
 * Moves whole-byte windows between the page and the screen, in both directions through copyRows.
 * Drawing first corrects the origin and stores it in the Viewport, so that a later storeViewport
 * writes back to the page position that was shown. drawPageWindow and copyViewportToPage leave the
 * mouse cursor alone; showViewport and storeViewport hide it around them.
 */
#include "display/viewport.h"

#include <cstring>

#include "display/display.h"
#include "display/geometry.h"
#include "display/input.h"
#include "display/page.h"

namespace tess {
namespace {

// One row of whole bytes between the page and the screen, through the address space.
enum class Direction { pageToScreen, screenToPage };

void copyRow(Display& ed, uint32_t pageAddress, uint32_t screenAddress, uint16_t bytes, Direction direction) {
  auto& mem = ed.pc.memory();
  uint8_t* pageBytes = mem.span(pageAddress, bytes);
  uint8_t* screenBytes = mem.span(screenAddress, bytes);
  if (!pageBytes || !screenBytes) return;
  if (direction == Direction::pageToScreen)
    std::memcpy(screenBytes, pageBytes, bytes);
  else
    std::memcpy(pageBytes, screenBytes, bytes);
}

void copyRows(Display& ed, int16_t x, int16_t y, uint16_t widthBytes, int16_t rows, int16_t originX, int16_t originY,
              Direction direction) {
  const DisplayState& d = ed.display;
  const PixelAddress start = pixelAddress(d, x, y);
  uint16_t offset = start.offset;
  // Only whole bytes move: an originX of 13 gives page byte 1, so the window starts at page pixel
  // 8.
  const auto pageByte = static_cast<uint16_t>(originX / 8);
  for (int16_t i = 0; i < rows; ++i) {
    // The page address is looked up afresh for each row, while the screen offset is stepped by
    // nextRowOffset, which follows the adapter's interleaved banks.
    const uint32_t pageAddress = pageRow(d.work, static_cast<int16_t>(originY + i)).linear() + pageByte;
    copyRow(ed, pageAddress, pc::Memory::linear(start.segment, offset), widthBytes, direction);
    offset = nextRowOffset(d.geometry, static_cast<uint16_t>(offset + widthBytes), widthBytes);
  }
}

}  // namespace

DrawingWindow drawingWindow(const Display& ed) {
  const ScreenLayout& l = ed.display.layout;
  // The bounds are inclusive, hence the + 1; a rest of fewer than 8 pixels at the right is left
  // out.
  return {l.drawLeft, l.drawTop, static_cast<int16_t>((l.drawRight - l.drawLeft + 1) / 8),
          static_cast<int16_t>(l.drawBottom - l.drawTop + 1)};
}

void drawPageWindow(Display& ed, int16_t screenX, int16_t screenY, int16_t widthBytes, int16_t heightRows,
                    int16_t originX, int16_t originY, KeepOrigin keep) {
  const auto screenBytes = static_cast<int16_t>(ed.display.geometry.bytesPerRow);
  // The width is cut before the origin is corrected, because the rightmost origin allowed below
  // depends on the final width.
  if (page::bytesPerRow <= widthBytes) widthBytes = page::bytesPerRow;
  if (screenBytes <= widthBytes) widthBytes = screenBytes;
  if (page::height < heightRows) {
    heightRows = page::height;
    originY = 0;
  } else if (originY + heightRows > page::height) {
    originY = static_cast<int16_t>(page::height - heightRows);
  }
  if (keep == KeepOrigin::reset) originX = originY = 0;
  if (widthBytes * 8 + originX > page::width) originX = static_cast<int16_t>(page::width - widthBytes * 8);
  // A negative origin would read in front of the page.
  if (originX < 0) originX = 0;
  if (originY < 0) originY = 0;
  // The origin is stored before the early return, so the view moves even when there is no page
  // memory or nothing to copy.
  ed.display.viewport.originX = originX;
  ed.display.viewport.originY = originY;
  // Sizes of zero or less must stop here, since the width is cast to unsigned for the copy.
  if (widthBytes <= 0 || heightRows <= 0 || ed.display.work.segment == 0) return;
  copyRows(ed, screenX, screenY, static_cast<uint16_t>(widthBytes), heightRows, originX, originY,
           Direction::pageToScreen);
}

void copyViewportToPage(Display& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height, int16_t originColumn,
                        int16_t originRow) {
  if (ed.display.work.segment == 0 || originColumn < 0 || originRow < 0) return;
  const int firstByte = originColumn / 8;
  // Here the rectangle is cut and the origin stays, unlike in drawPageWindow: moving it would
  // store the pixels at the wrong place in the page.
  if (firstByte + widthBytes > page::bytesPerRow) widthBytes = static_cast<int16_t>(page::bytesPerRow - firstByte);
  if (originRow + height > page::height) height = static_cast<int16_t>(page::height - originRow);
  if (widthBytes <= 0 || height <= 0) return;
  copyRows(ed, x, y, static_cast<uint16_t>(widthBytes), height, originColumn, originRow, Direction::screenToPage);
}

void showViewport(Display& ed) {
  const DrawingWindow w = drawingWindow(ed);
  hideMouse(ed);
  drawPageWindow(ed, w.x, w.y, w.widthBytes, w.height, ed.display.viewport.originX, ed.display.viewport.originY,
                 KeepOrigin::keep);
  showMouse(ed);
}

void storeViewport(Display& ed) {
  const DrawingWindow w = drawingWindow(ed);
  // A cursor still on the screen would be copied into the page as part of the picture.
  hideMouse(ed);
  copyViewportToPage(ed, w.x, w.y, w.widthBytes, w.height, ed.display.viewport.originX, ed.display.viewport.originY);
  showMouse(ed);
}

}  // namespace tess
