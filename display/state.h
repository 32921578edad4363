#pragma once
#include <cstdint>

namespace tess {

// DisplayAdapter codes. 3 and 6 come only from detection and are refused.
enum : uint16_t {
  adapterEga = 1,
  adapterHercules = 2,
  adapterEgaMono = 3,
  adapterVga = 4,
  adapterVgaMono = 6,
  adapterCga = 8,
};

// How screen bytes are addressed on the chosen adapter. Moving down one row from
// the byte just past a span of w bytes adds lineStep - w; at or above wrapLimit the
// address wraps back by wrapLimit and on by bytesPerRow (the interleaved banks).
struct ScreenGeometry {
  uint16_t segment = 0;
  uint16_t bytesPerRow = 0;
  uint16_t lineStep = 0;
  uint16_t wrapLimit = 0xFFFF;
};

// Fixed screen regions; inclusive bounds, signed 16-bit screen pixels. The icon bar
// and the readout box span rows 0 to 33; the logo box is everything left of the icon
// bar above row 33.
struct ScreenLayout {
  int16_t maxX = 0, maxY = 0;
  int16_t drawLeft = 8, drawTop = 40, drawRight = 0, drawBottom = 0;
  int16_t iconBarLeft = 0, iconBarRight = 0;
  int16_t readoutLeft = 0;
};
constexpr int16_t iconBarTop = 0;
constexpr int16_t iconBarBottom = 33;
constexpr int16_t iconPitch = 35;
constexpr int16_t iconCount = 13;
constexpr int16_t iconBarWidth = 457;
constexpr int16_t readoutWidth = 61;

// A button's state in one poll, coded 0 up, 1 held, 2 released (a release shows for
// one poll only).
enum class Button : uint8_t { up = 0, held = 1, released = 2 };

struct MouseState {
  int16_t x = 0, y = 0;
  Button left = Button::up, right = Button::up;
};

struct ViewPoint {
  int16_t x = 0, y = 0;
};

struct Viewport {
  int16_t originX = 0, originY = 0;
  ViewPoint viewBookmark;
  // The origin the move-view undo jumped away from, to come back to.
  ViewPoint undoneOrigin;
  // The move-view tool takes the next held poll as a new reference point.
  bool moveViewPressStart = true;
};

// Segments of the regions of the one WorkMemory block (0: not allocated).
struct WorkMemory {
  uint16_t segment = 0;  // also the PageBuffer's first bank
  uint16_t captureSegment = 0;
  uint16_t dmaPage = 0;
  uint16_t reducedImage = 0, undoBuffer = 0, overviewImage = 0, stripPreview = 0, screenSave = 0;
  uint16_t scanBuffer = 0;
};

// Display, input and page buffer state.
struct DisplayState {
  uint16_t adapter = 0;         // DisplayAdapter, as pixelAddress uses it
  uint16_t savedVideoMode = 0;  // word from video function 0Fh at start
  ScreenGeometry geometry;
  ScreenLayout layout;
  MouseState mouse;
  Viewport viewport;
  WorkMemory work;
  int16_t lastKey = 0;  // as read; lastKey() maps Ctrl-Z
  // Rows held in the UndoBuffer by the last saveUndo; the drawing area may have
  // grown since (status line hidden), and rows never saved must not come back.
  int16_t undoRows = 0;
  uint16_t undoWidthBytes = 0;
  // Of what saveUndo left in the UndoBuffer, which others borrow as scratch.
  uint32_t undoChecksum = 0;
  // The style of the most recent drawBox; the line colour rule looks at it.
  uint8_t lastBoxStyle = 0;

  void reset() { *this = DisplayState{}; }
};

}  // namespace tess
