#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// plain: a rectangle of the drawing area, starting at 16 x 16, the cursor confined to
// the drawing area. overview: inside the whole-page overview, with the size, the
// placement and the size preview modes of the selection state.
enum class SelectForm : uint8_t { plain = 0, overview = 1 };

// The rubber band: an inverted frame follows the cursor, the right button held resizes
// it (or abandons, where that is allowed), a left-button release defines it. 0 when
// defined (the result corners in the selection state, after both buttons are up), -1
// when abandoned (with a beep). The cursor is hidden meanwhile.
int16_t selectArea(Editor& ed, SelectForm form);

// The inverted outline of (x, y)-(x + width, y + height), clipped to the drawing area,
// its clipped corners shown in the readout. Drawing it twice removes it.
void xorSelectionFrame(Editor& ed, int16_t x, int16_t y, int16_t width, int16_t height);

}  // namespace tess
