/*
 * Sounds the bell by passing character 7 (BEL) to DOS function 06h through interrupt 21h of the
 * editor's machine.
 */
#include "app/status_line.h"

#include "app/editor.h"

namespace tess {

void showStatusMessage(Editor&, int16_t) {}
void showStatusText(Editor&, const char*) {}
void drawStatusLine(Editor&, int16_t) {}
void showReadout(Editor&, int16_t, int16_t, int16_t, int16_t) {}
void beep(Editor& ed) {
  pc::Registers r;
  r.setAh(0x06);
  r.setDl(7);
  ed.pc.interrupt(0x21, r);
}
void waitForClick(Editor&) {}

}  // namespace tess
