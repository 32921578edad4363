#pragma once

namespace tess {

struct Editor;

// "View All Image": the whole page as an overview; a click on it moves the view there.
// The right button leaves the view where it was.
void viewAllImage(Editor& ed);

}  // namespace tess
