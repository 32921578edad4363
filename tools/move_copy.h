#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// Move and Copy (ToolsState::moveMode) take two left clicks: the first saves
// the box under the outline into the UndoBuffer and leaves it marked, the second
// pastes the saved pixels (opaque) with their top-left corner at the outline's,
// moved left and up as far as the whole copy needs to fit the drawing area. Move
// paints the source white before the paste. A right-button resize or leaving the
// drawing area starts again at the first click.
void moveCopyTrack(Editor& ed);
void moveCopyLeave(Editor& ed, int16_t anchorX, int16_t anchorY, int16_t feedbackX, int16_t feedbackY, int16_t,
                   int16_t);

}  // namespace tess
