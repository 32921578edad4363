#pragma once

namespace tess {

struct Editor;

// The move-view tool: dragging with the left button moves the page with the cursor,
// the view in steps of 8 pixels across. Its leaveHandler is empty.
void moveViewTrack(Editor& ed);

}  // namespace tess
