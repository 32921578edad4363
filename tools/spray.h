#pragma once

namespace tess {

struct Editor;

// The spray: while a button is held, an 8 x 8 stamp of dots from the rotating
// SprayPattern, black (selectedColour with the left button, the other with the right)
// or white, at the cursor; again on every pass that moved, and once every 350 passes
// while it stands still. feedbackX, feedbackY: the last stamp position. Its
// leaveHandler is the empty procedure.
void sprayTrack(Editor& ed);

}  // namespace tess
