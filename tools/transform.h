#pragma once
#include <cstdint>

#include "display/raster.h"
#include "tools/state.h"

namespace tess {

struct Editor;

// The UndoBuffer is 64 KB; the regions the transforms keep there must fit it.
constexpr uint32_t undoBufferBytes = 0x10000;
constexpr bool regionFitsUndoBuffer(int16_t w, int16_t h, uint32_t offset = 0) {
  return w >= 0 && h >= 0 && offset + regionBufferSize(w, h) <= undoBufferBytes;
}
// The UndoBuffer from `offset`, where the transforms keep their saved regions.
FarPointer undoRegion(const Editor& ed, uint16_t offset = 0);

// The box under a tool box outline with its top-left corner at (x, y): both corner
// pairs ordered, then cut to the drawing area on its right, bottom and top (and, so
// that nothing is ever read left of it, its left).
ScreenBox toolBoxAt(const Editor& ed, int16_t x, int16_t y);
inline int16_t boxWidth(const ScreenBox& b) { return static_cast<int16_t>(b.right - b.left); }
inline int16_t boxHeight(const ScreenBox& b) { return static_cast<int16_t>(b.bottom - b.top); }

// The first pass of a box tool after it was chosen or the cursor came back: no outline
// yet, the tool busy, the mouse cursor hidden (the outline serves as the cursor); with
// StoreView::yes the page also takes the screen, so that one undo returns to it.
// True when the tool was idle.
enum class StoreView : uint8_t { no = 0, yes = 1 };
bool startBoxTool(Editor& ed, StoreView store);

// The outline follows (x, y): when that differs from the anchor, the old outline (if
// any) goes and a new one is drawn with (x, y) as the anchor.
void toolBoxFollow(Editor& ed, int16_t x, int16_t y);

// The tool box outline of a w x h box at (x, y), whatever the tool box size is.
void xorBoxOfSize(Editor& ed, int16_t x, int16_t y, int16_t w, int16_t h);

// The trackHandler of the mirrors, the scaling and the rotation.
void transformTrack(Editor& ed);

}  // namespace tess
