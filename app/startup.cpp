#include "app/startup.h"

#include "app/command_line.h"
#include "app/dispatch.h"
#include "app/main_loop.h"
#include "app/main_screen.h"
#include "app/title_screen.h"
#include "display/adapter.h"
#include "display/cursor_shapes.h"
#include "display/input.h"
#include "display/page.h"
#include "display/viewport.h"
#include "pc/mouse.h"
#include "tools/drawing_settings.h"
#include "tools/pen.h"
#include "ui/editor.h"
#include "ui/fonts.h"
#include "ui/messages.h"
#include "ui/program_end.h"
#include "ui/status_line.h"

namespace tess {
namespace {

constexpr uint8_t dosInterrupt = 0x21;
constexpr uint8_t dosConsoleOutput = 0x02;
constexpr uint8_t dosCurrentDrive = 0x19;
constexpr uint8_t bell = 7;

void consoleCharacter(Editor& ed, uint8_t c) {
  pc::Registers r;
  r.setAh(dosConsoleOutput);
  r.setDl(c);
  ed.pc.interrupt(dosInterrupt, r);
}

[[noreturn]] void failStart(Editor& ed, std::string_view message) {
  shutdownDisplay(ed);
  printConsole(ed, message);
  exitToDos(ed, exitStartupFailed);
}

}  // namespace

uint16_t chooseAdapter(Editor& ed, uint16_t named) { return named != 0 ? named : detectAdapter(ed.pc); }

void fixScreenLayout(Editor& ed, int16_t maxX, int16_t maxY) {
  ScreenLayout& l = ed.display.layout;
  l.maxX = maxX;
  l.maxY = maxY;
  l.drawLeft = 8;
  l.drawTop = 40;
  l.drawRight = static_cast<int16_t>(maxX - 8);
  // Centres the bar with integer division: for maxX 639 this is 319 - 209 = 110.
  l.iconBarLeft = static_cast<int16_t>(maxX / 2 - 209);
  l.iconBarRight = static_cast<int16_t>(l.iconBarLeft + iconBarWidth);
  l.readoutLeft = static_cast<int16_t>(maxX - readoutWidth);
  // Needs maxY and statusLineShown to be set already, as the bottom is computed from both.
  setDrawingAreaBottom(ed);
}

void initSharedState(Editor& ed) {
  AppState& a = ed.app;
  ToolsState& t = ed.tools;
  a.undoArmed = true;
  a.toolIdle = true;
  a.keyboardCaptured = false;
  a.highlightedIcon = -1;
  a.drawColour = Ink::black;
  t.lineWidth = 1;
  t.patternIndex = 0;
  t.boxStyle = 0;
  t.currentFont = 4;
  ed.display.viewport = Viewport{};

  pc::Registers r;
  r.setAh(dosCurrentDrive);
  ed.pc.interrupt(dosInterrupt, r);
  a.startDrive = r.al();
}

void printConsole(Editor& ed, std::string_view text) {
  for (char c : text) consoleCharacter(ed, static_cast<uint8_t>(c));
}

void startEditor(Editor& ed) {
  const CommandLineChoice choice = parseCommandLine(readFirstArgument(ed.pc));
  ed.app.scannerModel = choice.scannerModel;
  const uint16_t adapter = chooseAdapter(ed, choice.adapter);

  ed.display.savedVideoMode = readVideoMode(ed.pc);
  ed.app.overviewRowFactor = adapter == adapterCga ? 9 : 5;
  ed.display.adapter = adapter;
  const ScreenSize size = setGraphicsMode(ed.pc, adapter);
  ed.app.statusLineShown = false;
  fixScreenLayout(ed, size.maxX, size.maxY);

  const uint16_t mouseStatus = resetMouse(ed);
  const int16_t memory = allocateWorkMemory(ed, adapter);
  if (mouseStatus != pc::mouse::installedStatus || memory != workMemoryReady) {
    consoleCharacter(ed, bell);
    if (mouseStatus != pc::mouse::installedStatus) failStart(ed, noMouseMessage);
    failStart(ed, memory == workMemoryNoMemory ? noMemoryMessage : wrongModeMessage);
  }

  initSharedState(ed);
  fillPage(ed, 0xFFFF);

  // loadInterfaceFont has sounded the bell already.
  if (loadInterfaceFont(ed) != 0) failStart(ed, noInterfaceFontMessage);
  ed.app.fonts.width = 8;
  ed.app.fonts.height = 8;

  showViewport(ed);
  drawMainScreen(ed);

  ed.app.tool = {penTrack, emptyLeave};
  ed.app.toolPrompt = penPrompt;
  ed.app.toolCursorShape = penCursor;
  ed.tools.selectedColour = ed.app.drawColour;

  ed.app.statusLineShown = true;
  setDrawingAreaBottom(ed);
  drawStatusLine(ed, 1);
  showStatusMessage(ed, penPrompt);

  initMouse(ed);
  ed.app.currentCursorShape = -1;

  showTitleScreen(ed);
  ed.app.running = true;
}

}  // namespace tess
