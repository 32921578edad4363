#pragma once

namespace tess {

struct Editor;

// The pen: a held button starts a stroke, each further pass draws the segment from
// the last stroke point to the cursor with a brush of lineWidth, in selectedColour
// with the left button and the other colour with the right; a release ends it.
// anchorX, anchorY: the last stroke point; feedbackX: where the stroke began.
// Its leaveHandler is the empty procedure.
void penTrack(Editor& ed);

}  // namespace tess
