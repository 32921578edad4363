#pragma once
#include <cstdint>

namespace tess {

struct Display;

// keepOrigin of drawPageWindow: reset moves the view to the page's top-left corner.
enum class KeepOrigin : uint8_t { reset = 0, keep = 1 };

// Copies whole page bytes to the screen: heightRows rows of widthBytes from page row
// originY and page byte originX / 8, to screen byte screenX / 8 of row screenY on.
// The width is cut to the page and the screen row, the origin corrected so that the
// window stays on the page; the corrected origin becomes the Viewport's.
void drawPageWindow(Display& ed, int16_t screenX, int16_t screenY, int16_t widthBytes, int16_t heightRows,
                    int16_t originX, int16_t originY, KeepOrigin keep);

// The drawing area from the page at the Viewport origin, with the cursor hidden.
void showViewport(Display& ed);
// The drawing area into the page at the Viewport origin, with the cursor hidden.
void storeViewport(Display& ed);

// The reverse of drawPageWindow: widthBytes by height of the screen from (x, y), x a
// multiple of 8, into the page from row originRow and byte originColumn / 8. Parts of
// the rectangle that would fall outside the page are not written.
void copyViewportToPage(Display& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height, int16_t originColumn,
                        int16_t originRow);

// The drawing area of the ScreenLayout as a window of whole bytes.
struct DrawingWindow {
  int16_t x = 0, y = 0, widthBytes = 0, height = 0;
};
DrawingWindow drawingWindow(const Display& ed);

}  // namespace tess
