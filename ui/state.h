#pragma once
#include <cstdint>

#include "display/cursor_shapes.h"
#include "display/raster.h"
#include "ui/messages.h"

#include "ui/font_store.h"
#include "ui/menus_state.h"
#include "ui/status_line.h"

namespace tess {

struct Editor;

// The active tool as a pair of procedures.
using TrackHandler = void (*)(Editor&);
using LeaveHandler = void (*)(Editor&, int16_t anchorX, int16_t anchorY, int16_t feedbackX,
                              int16_t feedbackY, int16_t, int16_t);

struct ToolHandler {
  TrackHandler trackHandler = nullptr;
  LeaveHandler leaveHandler = nullptr;
};

// Application core state: start-up configuration and the shared interaction state.
struct AppState {
  uint8_t scannerModel = 4;        // ScannerModel
  int16_t overviewRowFactor = 5;
  uint8_t startDrive = 0;          // 0 = A

  ToolHandler tool;
  bool toolIdle = true;
  bool undoArmed = true;
  int16_t anchorX = 0, anchorY = 0;
  int16_t feedbackX = 0, feedbackY = 0;  // feedbackX -1: no feedback drawn
  int16_t toolPrompt = penPrompt;
  int16_t toolCursorShape = penCursor;
  int16_t currentCursorShape = -1;
  bool arrowSet = false;
  bool repromptOnEntry = false;
  bool statusLineShown = false;
  bool keyboardCaptured = false;
  bool running = false;
  int8_t highlightedIcon = -1;  // the icon bar's highlight, -1 none
  // The colour of the stroke being drawn: the tools set it, and the interface's own
  // patterns (scroll thumbs, pattern samples) follow it.
  Ink drawColour = Ink::black;

  StatusLineState status;
  MenuState menus;
  FontStore fonts;

  void reset() { *this = AppState{}; }
};

}  // namespace tess
