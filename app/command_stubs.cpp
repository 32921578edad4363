// Weak stand-ins for the handlers of app/commands.h, so that every icon and list
// returns to the main loop cleanly while a subsystem has no handler of its own. The
// File, Print and Font icons still open their lists.
#include "app/commands.h"

#include "app/editor.h"
#include "app/icon_bar.h"
#include "app/menus.h"
#include "display/input.h"
#include "display/raster.h"

#define TESS_STAND_IN __attribute__((weak))

namespace tess {

TESS_STAND_IN int16_t runFileCommand(Editor& ed) {
  ed.app.menus.quitRequested = 0;
  uint16_t selection = 64;  // TIFF on
  const int16_t r = runPullDown(ed, menuFile, selection, undoScratch(ed, menuSaveOffset));
  return r == menuChosen && ed.app.menus.quitRequested == 1 ? -1 : 0;
}
TESS_STAND_IN void chooseRetrieveFile(Editor&, uint16_t) {}
TESS_STAND_IN void chooseSaveName(Editor&, uint16_t) {}
TESS_STAND_IN int16_t enterFileName(Editor&, int16_t, int16_t) { return -1; }
TESS_STAND_IN void mergeRetrievedPicture(Editor&, int16_t, uint16_t) {}

TESS_STAND_IN void chooseScanWidth(Editor&, uint16_t) {}
TESS_STAND_IN void runScanCommand(Editor&, uint16_t) {}
TESS_STAND_IN void runWindowScan(Editor&, int16_t) {}
TESS_STAND_IN void runCondense(Editor&, int16_t) {}

TESS_STAND_IN void runPrintCommand(Editor& ed) {
  uint16_t selection = ed.print.printMenuSelection & ~(1u | 2u | 0x3E0u);
  runPullDown(ed, menuPrint, selection, undoScratch(ed, menuSaveOffset));
}
TESS_STAND_IN void densityListRule(Editor&, uint16_t, uint16_t, int16_t) {}

TESS_STAND_IN void runScreenCommand(Editor&, uint16_t) {}

TESS_STAND_IN void runFontMenu(Editor& ed) {
  uint16_t selection = 8;  // T8x8
  runPullDown(ed, menuFont, selection, undoScratch(ed, menuSaveOffset));
}
// A tool without a handler of its own stays idle.
TESS_STAND_IN void textTrack(Editor&) {}
TESS_STAND_IN void areaEditTrack(Editor&) {}
TESS_STAND_IN void moveCopyTrack(Editor&) {}
TESS_STAND_IN void moveCopyLeave(Editor&, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
TESS_STAND_IN void transformTrack(Editor&) {}
TESS_STAND_IN void toolBoxLeave(Editor&, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
TESS_STAND_IN void boxStampTrack(Editor&) {}
TESS_STAND_IN void circleTrack(Editor&) {}
TESS_STAND_IN void ellipseLeave(Editor&, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
TESS_STAND_IN void fillTrack(Editor&) {}

TESS_STAND_IN void cycleBoxStyle(Editor& ed) {
  ed.tools.boxStyle = static_cast<uint8_t>(ed.tools.boxStyle >= 2 ? 0 : ed.tools.boxStyle + 1);
  drawPatternSample(ed);
}
TESS_STAND_IN void choosePattern(Editor&, int16_t, int16_t) {}
// The box sample on black: two nested frames for style 0, the pattern inside them for
// style 1, the pattern alone for style 2.
TESS_STAND_IN void drawPatternSample(Editor& ed) {
  const int16_t x = iconLeft(ed, iconPattern);
  const int16_t bottom = iconBarBottom - 7;
  const ToolsState& t = ed.tools;
  hideMouse(ed);
  for (int16_t y = 7; y <= bottom; ++y) hLine(ed, static_cast<int16_t>(x + 7), y, static_cast<int16_t>(x + 30), 0x00);
  const int16_t style = t.boxStyle == 0 ? boxFrameOnly : t.boxStyle == 1 ? boxPatternFramed : boxPattern;
  drawBox(ed, style, static_cast<int16_t>(x + 7), 7, static_cast<int16_t>(x + 30), bottom, t.patternIndex);
  if (t.boxStyle != 2) drawBox(ed, boxFrameOnly, static_cast<int16_t>(x + 8), 8, static_cast<int16_t>(x + 29),
                               static_cast<int16_t>(bottom - 1), 0);
  showMouse(ed);
}

}  // namespace tess
