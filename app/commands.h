#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// The commands and tools the icon dispatcher and the pull-down lists hand over to the
// other subsystems. app/command_stubs.cpp gives each a weak stand-in that returns to
// the main loop cleanly; a definition in the subsystem's own folder replaces it at
// link time (the stand-ins live in a library linked after all others).

// Files. The File icon: opens the File list (menu 0) and runs the chosen command;
// -1 when the program is to end, else 0.
int16_t runFileCommand(Editor& ed);
// Run inside the File list as soon as a command is clicked, the list still open.
// mergeMode: 0 Retrieve File, 1 for Merge, 2 for Overlap.
void chooseRetrieveFile(Editor& ed, uint16_t mergeMode);
// "Save Image" (bit 8) or "Save Sub_image" (bit 16), with the list's working selection.
void chooseSaveName(Editor& ed, uint16_t selection);
// The blank last item of the save list (menu 8) was clicked: edit a name on its line
// at (x, y). 0 accepted, -1 cancelled (the save list then ends with -1).
int16_t enterFileName(Editor& ed, int16_t x, int16_t y);
// A retrieved picture of pictureWidth pixels waits in the ReducedImage: placed on the
// page, combine 0 for merge, 1 for overlap.
void mergeRetrievedPicture(Editor& ed, int16_t combine, uint16_t pictureWidth);

// Scanning. A width was chosen in the scan-width list (menu 15 or 16): its selection.
void chooseScanWidth(Editor& ed, uint16_t widthSelection);
// The Scan list's selection (Normal, Window or Overlap Scan).
void runScanCommand(Editor& ed, uint16_t selection);
// Window Scan (overlap 0) or Overlap Scan (1) at the chosen width, cursor hidden.
void runWindowScan(Editor& ed, int16_t overlap);
// The Condense list: combine 0 Condense Copy, 1 Condense Overlap; cursor hidden.
void runCondense(Editor& ed, int16_t combine);

// Printing. The Print icon: opens the Print list (menu 2) and prints.
void runPrintCommand(Editor& ed);
// After every left click in the Print list, the list still open: the selection before
// and after the click, and listEnds 1 when the click chose a command. It may open a
// density list (menus 12 to 14); the Print list carries on afterwards.
void densityListRule(Editor& ed, uint16_t before, uint16_t after, int16_t listEnds);

// Screen operations: the Screen list's selection, called with the drawing area
// copied into the UndoBuffer and the cursor hidden.
void runScreenCommand(Editor& ed, uint16_t selection);

// Text. The Font list and the font loading, before the text tool is installed.
void runFontMenu(Editor& ed);
void textTrack(Editor& ed);

// The tool pairs the dispatcher installs for other folders' tools.
void areaEditTrack(Editor& ed);
void moveCopyTrack(Editor& ed);
void moveCopyLeave(Editor& ed, int16_t anchorX, int16_t anchorY, int16_t feedbackX, int16_t feedbackY, int16_t,
                   int16_t);
void transformTrack(Editor& ed);
void toolBoxLeave(Editor& ed, int16_t anchorX, int16_t anchorY, int16_t feedbackX, int16_t feedbackY, int16_t,
                  int16_t);
void boxStampTrack(Editor& ed);
void circleTrack(Editor& ed);
void ellipseLeave(Editor& ed, int16_t anchorX, int16_t anchorY, int16_t feedbackX, int16_t feedbackY, int16_t,
                  int16_t);
void fillTrack(Editor& ed);

// The pattern icon (icon 12): the next box style, the pattern panel with its top-left
// corner at (x, y), and the icon's sample. All draw with boxInkFlag 0.
void cycleBoxStyle(Editor& ed);
void choosePattern(Editor& ed, int16_t x, int16_t y);
void drawPatternSample(Editor& ed);

}  // namespace tess
