/*
 * Ends the program in stages: endProgram restores the display, reselects the drive in startDrive
 * through DOS, then hands the exit code to exitToDos. The drive call must come before the exit
 * call, since nothing after that runs.
 */
#include "ui/program_end.h"

#include "display/adapter.h"
#include "display/input.h"
#include "display/page.h"
#include "ui/editor.h"

namespace tess {
namespace {

constexpr uint8_t dosInterrupt = 0x21;
constexpr uint8_t dosSelectDrive = 0x0E;
constexpr uint8_t dosExit = 0x4C;

}  // namespace

void shutdownDisplay(Editor& ed) {
  restoreVideo(ed.pc, ed.display.adapter, ed.display.savedVideoMode);
  releaseWorkMemory(ed);
  flushKeyboard(ed);
}

void exitToDos(Editor& ed, int code) {
  pc::Registers r;
  r.setAh(dosExit);
  // AL takes the low byte of the code, so a status outside 0 to 255 would reach DOS truncated.
  r.setAl(static_cast<uint8_t>(code));
  ed.pc.interrupt(dosInterrupt, r);
  // DOS never returns from 4Ch; a machine without DOS ends the same way.
  ed.pc.exitProgram(code);
}

void endProgram(Editor& ed, int code) {
  shutdownDisplay(ed);
  pc::Registers r;
  r.setAh(dosSelectDrive);
  r.setDl(ed.app.startDrive);
  ed.pc.interrupt(dosInterrupt, r);
  exitToDos(ed, code);
}

}  // namespace tess
