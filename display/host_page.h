#pragma once

namespace tess {

struct Display;

// What the editor tells the machine's host about its page (int 2Fh, AH E5h), so that
// the host can keep a copy of unsaved work when the program is ended. On a machine
// without the service the calls do nothing.

// Where the PageBuffer lives; after the WorkMemory block was allocated.
void announcePage(Display& ed);
// The page now equals a file: saved whole, or retrieved.
void announcePageMatchesFile(Display& ed);
// No operation is under way and the drawing area shows the newest state of its part
// of the page.
void announceRest(Display& ed);

}  // namespace tess
