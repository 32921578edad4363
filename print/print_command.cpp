#include "print/print_command.h"

#include "display/cursor_shapes.h"
#include "display/input.h"
#include "display/page.h"
#include "print/bios_ticks.h"
#include "print/dot_matrix.h"
#include "print/laserjet.h"
#include "print/print_options.h"
#include "print/printer_port.h"
#include "scan/pick_page_area.h"
#include "ui/editor.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/program_end.h"
#include "ui/status_line.h"

namespace tess {
namespace {

void useCursor(Editor& ed, int16_t shape) {
  setCursorShape(ed, shape);
  // The main loop sets the tool's shape again, and the arrow over the icon bar.
  ed.app.currentCursorShape = shape;
  ed.app.arrowSet = false;
}

// The rectangle to print: the whole page, or the area picked on the overview.
// False when there is nothing to print.
bool chooseSource(Editor& ed, uint16_t selection, PrintJob& job) {
  if (selection & printImageBit) {
    job.sourceAddress = pageAddress(ed.display.work, 0, 0);
    job.widthPixels = page::bytesPerRow * 8;
    job.rowCount = page::height;
    return true;
  }
  showStatusMessage(ed, selectPrintAreaMessage);
  const PageArea a = pickPageArea(ed, PickReturn::redraw, PickSize::resizable);
  if (a.abandoned || a.areaBytes == 0 || a.areaRows == 0) return false;
  job.sourceAddress = farAddress(a.areaSegment, a.areaOffset);
  job.widthPixels = static_cast<int16_t>(a.areaBytes * 8);
  job.rowCount = static_cast<int16_t>(a.areaRows);
  return true;
}

}  // namespace

int16_t startPrintJob(Editor& ed, uint16_t selection, const PrintJob& job) {
  PrintJob j = job;
  ed.print.keyCheckDue = true;
  if (selection & epson9Bit) {
    j.pins = pins9;
    return printDotMatrix(ed, j);
  }
  if (selection & epson24Bit) {
    j.pins = pins24;
    return printDotMatrix(ed, j);
  }
  if (selection & laserJetBit) return printLaserJet(ed, j);
  return -1;
}

void checkKeyboardDuringJob(Editor& ed) {
  PrintState& p = ed.print;
  // In whole ticks: 250 ms rounds up to 5, and the first tick of the span is partly
  // gone when it is read, so the checks come 4 to 5 ticks apart, about 250 ms.
  const uint32_t now = biosTickCount(ed.pc);
  if (!p.keyCheckDue && pc::ticksElapsed(p.lastKeyCheckTick, now) < ticksFor(jobKeyCheckIntervalUs)) return;
  p.keyCheckDue = false;
  p.lastKeyCheckTick = now;
  // The motion counters rather than the buttons: a job leaves the button states
  // that the program's own loops step through alone.
  readMouseMotion(ed);
  if (!ed.app.keyboardCaptured && readKey(ed) == 1 && ed.display.lastKey == keyCtrlX)
    endProgram(ed, exitNormal);
}

void runPrintCommand(Editor& ed) {
  PrintState& p = ed.print;
  p.printMenuSelection &= lastingBits;
  p.listShownFor = 0;
  if (runPullDown(ed, menuPrint, p.printMenuSelection, undoScratch(ed, menuSaveOffset), printListClick) != menuChosen) return;
  const uint16_t selection = p.printMenuSelection;

  useCursor(ed, printerCursor);
  hideMouse(ed);
  PrintJob job;
  const bool source = chooseSource(ed, selection, job);
  showMouse(ed);
  if (!source) {
    useCursor(ed, penCursor);
    return;
  }

  const PrintOptions o = printOptions(selection, p.lastPort);
  p.lastPort = static_cast<uint16_t>(o.port);
  job.rotate = o.rotate;
  job.alignment = o.alignment;
  job.invert = o.invert;
  job.port = o.port;
  const DensityList list = densityListFor(p, selection);
  if (list.choice) job.density = densityIndex(*list.choice, list.entries);

  ed.app.toolCursorShape = penCursor;
  showStatusMessage(ed, printingMessage);
  const int16_t result = startPrintJob(ed, selection, job);
  const int16_t message = printResultMessage(result);
  if (message != -1) reportError(ed, message);
  useCursor(ed, penCursor);
}

}  // namespace tess
