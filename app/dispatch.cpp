#include "app/dispatch.h"

#include "app/main_screen.h"
#include "display/cursor_shapes.h"
#include "display/input.h"
#include "display/undo.h"
#include "display/viewport.h"
#include "files/file_command.h"
#include "print/print_command.h"
#include "scan/condense.h"
#include "scan/scan_command.h"
#include "tools/area_editor.h"
#include "tools/drawing_settings.h"
#include "tools/font_menu.h"
#include "tools/move_copy.h"
#include "tools/move_view.h"
#include "tools/pattern_icon.h"
#include "tools/screen_ops.h"
#include "tools/text_tool.h"
#include "tools/tool_box.h"
#include "tools/transform.h"
#include "ui/editor.h"
#include "ui/icon_bar.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/status_line.h"

namespace tess {
namespace {

// The list an icon opens, at its place under the icon, over the UndoBuffer's start.
int16_t openMenu(Editor& ed, int16_t menu, uint16_t& selection, ListHook hook = nullptr) {
  return runPullDown(ed, menu, selection, undoScratch(ed, menuSaveOffset), hook);
}

void penPromptAfterwards(Editor& ed) { ed.app.toolPrompt = penPrompt; }

void scanIcon(Editor& ed) {
  MenuState& menus = ed.app.menus;
  menus.scanSelection = 0;
  if (openMenu(ed, menuScan, menus.scanSelection, scanListClick) == menuChosen) {
    ed.app.repromptOnEntry = false;
    runScanCommand(ed, menus.scanSelection);
  }
  showMouse(ed);
  penPromptAfterwards(ed);
}

void screenIcon(Editor& ed) {
  uint16_t& result = ed.app.menus.menuResult;
  // The list keeps its saved screen part in the UndoBuffer, so saveUndo may fill that buffer only
  // once the list has closed.
  if (openMenu(ed, menuScreen, result) == menuChosen) {
    // The undo itself works from the page, which the list stored when it opened.
    saveUndo(ed);
    hideMouse(ed);
    runScreenCommand(ed, result);
  }
  showMouse(ed);
  penPromptAfterwards(ed);
}

void printIcon(Editor& ed) {
  runPrintCommand(ed);
  ed.app.toolCursorShape = penCursor;
  penPromptAfterwards(ed);
}

void textIcon(Editor& ed) {
  runFontMenu(ed);
  // Without a leaveHandler, leaveDrawingArea has no feedback to remove and just marks the tool
  // idle.
  installTool(ed, {textTrack, nullptr}, textPrompt, arrowCursor);
}

void areaEditIcon(Editor& ed) {
  ed.app.undoArmed = true;
  storeViewport(ed);
  installTool(ed, {areaEditTrack, toolBoxLeave}, areaEditPrompt, arrowCursor);
  ed.tools.toolBoxWidth = 15;
  ed.tools.toolBoxHeight = 15;
}

// A transform tool stores the page first, so that the undo returns to the state
// before the operation.
void installTransform(Editor& ed, TransformMode mode, int16_t prompt) {
  installTool(ed, {transformTrack, toolBoxLeave}, prompt, arrowCursor);
  ed.tools.transformMode = mode;
  ed.app.undoArmed = true;
  storeViewport(ed);
}

// The Cut list's mirrors and scaling: item bit, transform mode and prompt.
struct Transform {
  uint16_t bit;
  TransformMode mode;
  int16_t prompt;
};
constexpr Transform CutTransforms[] = {
    {4, TransformMode::mirrorHorizontal, horizontalMirrorPrompt},
    {8, TransformMode::mirrorVertical, verticalMirrorPrompt},
    {16, TransformMode::scale, scalePrompt}};

void cutIcon(Editor& ed) {
  ed.app.toolPrompt = cutPrompt;
  ed.tools.toolBoxWidth = 16;
  ed.tools.toolBoxHeight = 16;
  uint16_t& result = ed.app.menus.menuResult;
  if (openMenu(ed, menuCut, result) != menuChosen) {
    // The pen stays; so does the highlight on the bar (deliberately moved back to the
    // tools icon, which marks the pen).
    penPromptAfterwards(ed);
    highlightIcon(ed, iconTools);
    return;
  }
  if ((result & 3) != 0) {
    installTool(ed, {moveCopyTrack, moveCopyLeave}, cutPrompt, arrowCursor);
    ed.tools.moveMode = (result & 1) != 0 ? CutMode::move : CutMode::copy;
    return;
  }
  for (const Transform& t : CutTransforms) {
    if ((result & t.bit) == 0) continue;
    installTransform(ed, t.mode, t.prompt);
    showStatusMessage(ed, t.prompt);
    return;
  }
}

void rotateIcon(Editor& ed) {
  installTransform(ed, TransformMode::rotate, rotatePrompt);
  ed.tools.toolBoxWidth = 16;
  ed.tools.toolBoxHeight = 16;
}

void condenseIcon(Editor& ed) {
  uint16_t& result = ed.app.menus.menuResult;
  if (openMenu(ed, menuCondense, result) == menuChosen) {
    hideMouse(ed);
    // Bit 1 is Condense Copy, passed on as combine 0; another choice becomes combine 1, the
    // overlap.
    runCondense(ed, (result & 1) != 0 ? 0 : 1);
  }
  showMouse(ed);
  penPromptAfterwards(ed);
}

void moveViewIcon(Editor& ed) {
  installTool(ed, {moveViewTrack, nullptr}, moveViewPrompt, crossCursor);
  Viewport& v = ed.display.viewport;
  // undoToggle jumps back to this origin while moveViewTrack is the active tool, so it is recorded
  // before the view can move.
  v.viewBookmark = {v.originX, v.originY};
  flushKeyboard(ed);
}

void toolsIcon(Editor& ed) {
  uint16_t& result = ed.app.menus.menuResult;
  // chooseDrawingTool runs even after a cancel, and then gets 0 whatever the list left in
  // menuResult.
  if (openMenu(ed, menuTools, result) != menuChosen) result = 0;
  chooseDrawingTool(ed, result);
}

void patternIcon(Editor& ed) {
  if (ed.display.mouse.right == Button::released)
    cycleBoxStyle(ed);
  else
    choosePattern(ed, static_cast<int16_t>(ed.display.layout.iconBarLeft + 403), 30);
}

bool clicked(const MouseState& m, int16_t icon) {
  if (icon == iconPattern) return m.left == Button::released || m.right == Button::released;
  return m.left == Button::released;
}

}  // namespace

int16_t dispatchIcon(Editor& ed) {
  AppState& a = ed.app;
  const MouseState& m = ed.display.mouse;
  const int16_t icon = iconAt(ed, m.x);
  if (icon > iconPattern) return 0;
  showStatusMessage(ed, iconHoverMessage(icon, m.y));
  if (!clicked(m, icon)) return 1;

  // No stroke can be under way while the cursor is on the bar.
  ed.app.drawColour = ed.tools.selectedColour;
  if (icon <= iconTools) {
    installPen(ed);
    highlightIcon(ed, icon);
    ed.tools.textToolChosen = icon == iconText;
    ed.tools.boxInkFlag = false;
  }
  a.menus.menuResult = 0;
  switch (icon) {
    case iconFile:
      if (runFileCommand(ed) == -1) return -1;
      penPromptAfterwards(ed);
      break;
    case iconScan:
      scanIcon(ed);
      break;
    case iconScreen:
      screenIcon(ed);
      break;
    case iconPrint:
      printIcon(ed);
      break;
    case iconText:
      textIcon(ed);
      break;
    case iconAreaEdit:
      areaEditIcon(ed);
      break;
    case iconCut:
      cutIcon(ed);
      break;
    case iconRotate:
      rotateIcon(ed);
      break;
    case iconCondense:
      condenseIcon(ed);
      break;
    case iconMoveView:
      moveViewIcon(ed);
      break;
    case iconTools:
      toolsIcon(ed);
      break;
    case iconWidthColour:
      clickWidthColour(ed, m.y);
      break;
    default:
      patternIcon(ed);
      break;
  }
  // The one-shot commands leave the pen active under the tools icon.
  if (icon == iconFile || icon == iconScan || icon == iconScreen || icon == iconPrint || icon == iconCondense)
    highlightIcon(ed, iconTools);
  a.repromptOnEntry = true;
  const ScreenLayout& l = ed.display.layout;
  confineMouse(ed, 0, l.maxX, 0, l.maxY, m.x, m.y, CursorShow::show);
  return 0;
}

}  // namespace tess
