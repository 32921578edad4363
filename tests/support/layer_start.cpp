// The editor as its start-up leaves it, for the tests of the layers below app, which
// cannot link the start-up itself; tests/app/layer_start_test.cpp holds the two side
// by side.
#include "support/layer_start.h"

#include <stdexcept>
#include <string>

#include "display/adapter.h"
#include "display/input.h"
#include "display/page.h"
#include "display/viewport.h"
#include "pc/mouse.h"
#include "pc/registers.h"
#include "support/screen.h"
#include "ui/fonts.h"
#include "ui/messages.h"
#include "ui/status_line.h"

namespace tess::testing {
namespace {

// The command line's scanner model digit and adapter letter, as DOS hands them over.
void applyCommandLine(Editor& ed, const std::string& line, uint16_t& adapter) {
  std::size_t letter = 0;
  if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
    ed.app.scannerModel = line[0] == '1' ? 1 : line[0] == '2' ? 2 : 4;
    letter = 1;
  }
  if (letter >= line.size()) return;
  switch (line[letter] | 0x20) {
    case 'v':
      adapter = adapterVga;
      break;
    case 'c':
      adapter = adapterCga;
      break;
    case 'e':
      adapter = adapterEga;
      break;
    case 'h':
      adapter = adapterHercules;
      break;
    default:
      break;
  }
}

}  // namespace

void startBelowApp(Editor& ed) {
  uint16_t adapter = 0;
  applyCommandLine(ed, ed.pc.config().commandLine, adapter);
  if (adapter == 0) adapter = detectAdapter(ed.pc);
  ed.display.savedVideoMode = readVideoMode(ed.pc);
  ed.app.overviewRowFactor = adapter == adapterCga ? 9 : 5;
  ed.display.adapter = adapter;
  const ScreenSize size = setGraphicsMode(ed.pc, adapter);
  // The page is first shown with the status line hidden, as start-up does.
  testing_support::setLayout(ed.display.layout, size.maxX, size.maxY);
  ed.display.layout.drawBottom = static_cast<int16_t>(size.maxY - 5);
  resetMouse(ed);
  if (allocateWorkMemory(ed, adapter) != workMemoryReady) throw std::runtime_error("no WorkMemory");

  AppState& a = ed.app;
  a.undoArmed = true;
  a.toolIdle = true;
  a.keyboardCaptured = false;
  a.highlightedIcon = -1;
  a.drawColour = Ink::black;
  ed.display.viewport = Viewport{};
  pc::Registers r;
  r.setAh(0x19);  // DOS: current drive
  ed.pc.interrupt(0x21, r);
  a.startDrive = r.al();
  fillPage(ed, 0xFFFF);

  if (loadInterfaceFont(ed) != 0) throw std::runtime_error("no interface font");
  showViewport(ed);
  a.toolPrompt = penPrompt;
  a.toolCursorShape = penCursor;
  a.statusLineShown = true;
  ed.display.layout.drawBottom = static_cast<int16_t>(size.maxY - 18);
  drawStatusLine(ed, 1);
  showStatusMessage(ed, penPrompt);
  initMouse(ed);
  a.currentCursorShape = -1;
  a.running = true;
}

}  // namespace tess::testing
