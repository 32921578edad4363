#include "tools/drawing_settings.h"

#include <array>

#include "display/cursor_shapes.h"
#include "display/input.h"
#include "tools/circle.h"
#include "tools/fill.h"
#include "tools/line.h"
#include "tools/pattern_icon.h"
#include "tools/pen.h"
#include "tools/spray.h"
#include "tools/tool_box.h"
#include "ui/editor.h"
#include "ui/icon_bar.h"
#include "ui/ink.h"
#include "ui/messages.h"

namespace tess {
namespace {

constexpr uint8_t maxLineWidth = 7;
constexpr int16_t widthHalfLastRow = 16;

struct ToolEntry {
  uint16_t item;
  ToolHandler handler;
  int16_t prompt;
  int16_t cursorShape;
};

// The Tools list: item bit, the pair, prompt and cursor.
const std::array<ToolEntry, 7> DrawingTools = {{
    {toolPen, {penTrack, emptyLeave}, penPrompt, penCursor},
    {toolEraser, {boxStampTrack, toolBoxLeave}, eraserPrompt, arrowCursor},
    {toolLine, {lineTrack, lineLeave}, linePrompt, lineCursor},
    {toolRectangle, {boxStampTrack, toolBoxLeave}, rectanglePrompt, arrowCursor},
    {toolSpray, {sprayTrack, emptyLeave}, sprayPrompt, sprayCursor},
    {toolCircle, {circleTrack, ellipseLeave}, circlePrompt, arrowCursor},
    {toolFill, {fillTrack, nullptr}, fillPrompt, bucketCursor},
}};

void setToolBox(Editor& ed, int16_t w, int16_t h) {
  ed.tools.toolBoxWidth = w;
  ed.tools.toolBoxHeight = h;
}

}  // namespace

void installTool(Editor& ed, ToolHandler handler, int16_t prompt, int16_t cursorShape) {
  AppState& a = ed.app;
  a.tool = handler;
  a.toolPrompt = prompt;
  a.toolCursorShape = cursorShape;
  a.toolIdle = true;
  // -1 is the Line tool's "nothing drawn" between segments; left over, it would keep
  // the main loop from calling the next tool's leaveHandler (a box tool's outline
  // would stay on the screen).
  if (a.feedbackX == -1) a.feedbackX = 0;
  ed.app.drawColour = ed.tools.selectedColour;
}

void installPen(Editor& ed) { installTool(ed, {penTrack, emptyLeave}, penPrompt, penCursor); }

void chooseDrawingTool(Editor& ed, uint16_t item) {
  ToolsState& t = ed.tools;
  const ToolEntry* entry = &DrawingTools[0];
  for (const ToolEntry& e : DrawingTools)
    if (e.item == item) entry = &e;
  installTool(ed, entry->handler, entry->prompt, entry->cursorShape);
  t.activeToolItem = static_cast<uint8_t>(entry->item);
  switch (entry->item) {
    case toolEraser:
    case toolRectangle:
      t.boxInkFlag = true;
      setToolBox(ed, 8, 8);
      break;
    case toolSpray: {
      AppState& a = ed.app;
      t.sprayCounter = 0;
      // A remembered position off the drawing area, so that the first held pass
      // sprays at once.
      a.feedbackX = a.feedbackY == -1 ? 1 : 0;
      break;
    }
    case toolCircle:
      setToolBox(ed, 8, 8);
      break;
    case toolFill:
      if (t.boxStyle == 0) {
        cycleBoxStyle(ed);
      }
      break;
    default:
      break;
  }
}

void advanceLineWidth(Editor& ed) {
  ToolsState& t = ed.tools;
  t.lineWidth = static_cast<uint8_t>(t.lineWidth >= maxLineWidth ? 1 : t.lineWidth + 1);
}

void toggleColour(Editor& ed) {
  ToolsState& t = ed.tools;
  // From the chosen colour: a right-button stroke may have left drawColour as its
  // other colour when the cursor went straight out of the drawing area.
  t.selectedColour = otherColour(t.selectedColour);
  ed.app.drawColour = t.selectedColour;
}

void emptyLeave(Editor&, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}

void clickWidthColour(Editor& ed, int16_t y) {
  hideMouse(ed);
  if (y <= widthHalfLastRow) {
    advanceLineWidth(ed);
    drawWidthSample(ed, ed.tools.lineWidth);
  } else {
    toggleColour(ed);
    drawColourSwatch(ed, drawInk(ed));
    // Pattern fills depend on the colour.
    drawPatternSample(ed);
  }
  showMouse(ed);
}

}  // namespace tess
