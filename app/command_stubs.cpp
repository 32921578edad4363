// Weak stand-ins for the handlers of app/commands.h, so that every icon and list
// returns to the main loop cleanly while a subsystem has no handler of its own.
#include "app/commands.h"

#include "app/editor.h"

#define TESS_STAND_IN __attribute__((weak))

namespace tess {

TESS_STAND_IN int16_t runFileCommand(Editor&) { return 0; }
TESS_STAND_IN void chooseRetrieveFile(Editor&, uint16_t) {}
TESS_STAND_IN void chooseSaveName(Editor&, uint16_t) {}
TESS_STAND_IN int16_t enterFileName(Editor&, int16_t, int16_t) { return -1; }

TESS_STAND_IN void chooseScanWidth(Editor&, uint16_t) {}
TESS_STAND_IN void runScanCommand(Editor&, uint16_t) {}
TESS_STAND_IN void runCondense(Editor&, int16_t) {}

TESS_STAND_IN void runPrintCommand(Editor&) {}
TESS_STAND_IN void densityListRule(Editor&, uint16_t, uint16_t, int16_t) {}

TESS_STAND_IN void runScreenCommand(Editor&, uint16_t) {}

TESS_STAND_IN void runFontMenu(Editor&) {}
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
TESS_STAND_IN void drawPatternSample(Editor&) {}

}  // namespace tess
