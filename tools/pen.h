#pragma once

namespace tess {

struct Editor;

// The pen: while a button is held each pass draws the segment from the last stroke
// point to the cursor, in selectedColour with the left button and the other colour
// with the right. anchorX, anchorY: the last stroke point; feedbackX: where the
// stroke began.
void penTrack(Editor& ed);

}  // namespace tess
