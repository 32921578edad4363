#pragma once
#include <array>
#include <cstdint>

#include "display/raster.h"

namespace tess {

// Move and Copy: a move paints the source white once it is copied.
enum class CutMode : uint8_t { copy = 0, move = 1 };
// The transform of transformTrack, as the Cut list and the rotate icon set it; the
// values are the mode codes 'h', 'v', 'p' and 0.
enum class TransformMode : uint8_t { rotate = 0, mirrorHorizontal = 'h', mirrorVertical = 'v', scale = 'p' };
// What the next left click of Move and Copy does with the source.
enum class MoveCopyPhase : uint8_t { placeSource = 0, pickSource = 1 };

// A screen rectangle by its corners, inclusive.
struct ScreenBox {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
};

struct ToolsState {
  // Drawing settings shared by the tools; the stroke colour is the interface's
  // (AppState::drawColour), which draws with it too.
  uint8_t lineWidth = 1;            // 1 to 7
  Ink selectedColour = Ink::black;  // chosen with the colour icon
  uint8_t boxStyle = 0;             // 0, 1, 2 as cycled by the pattern icon
  uint8_t patternIndex = 0;         // 0 to 19
  uint8_t activeToolItem = 1;       // Tools-menu item bit: 1 Pen, 2 Eraser, 4 Line, 8 Rectangle, ...
  bool boxInkFlag = false;          // while the Eraser or Rectangle tool is chosen

  // The tool box of the box tools and the radii of the circle (pixels).
  int16_t toolBoxWidth = 8;
  int16_t toolBoxHeight = 8;
  CutMode moveMode = CutMode::copy;
  TransformMode transformMode = TransformMode::rotate;
  MoveCopyPhase moveCopyPhase = MoveCopyPhase::pickSource;
  // Scale: between the source click and the click that scales it.
  bool scaleSourcePicked = false;
  // The source picked by the first click of Move, Copy or Scale (inclusive corners).
  ScreenBox sourceBox;

  // The spray's passes at one spot since it last sprayed, and its dot table, which
  // every stamp turns further and nothing resets while the program runs.
  int16_t sprayCounter = 0;
  std::array<uint8_t, 16> SprayPattern = {0x81, 0x00, 0x20, 0x03, 0x08, 0x45, 0x00, 0x13,
                                          0x10, 0x1C, 0x01, 0x00, 0x01, 0xB1, 0x80, 0x44};

  // Region fill: while fillMarking is set every pattern span also marks its pixels in
  // the fill snapshot (the UndoBuffer) with the value opposite to fillSeedValue.
  bool fillMarking = false;
  uint8_t fillSeedValue = 0;

  // Text.
  uint8_t currentFont = 4;
  bool textToolChosen = false;
  // The Font list's last selection: one font bit of 0FFFh, 1000h Underline, 2000h
  // Auto Invert; and the two toggles as the text tool reads them.
  uint16_t fontSelection = 8;
  bool underlineOn = false;
  bool autoInvertOn = false;
  // The codes typed on the current text line, their count, and the flag that the text
  // cursor must be placed again from the count after a backspace. A line wraps long
  // before it could hold this many characters of the narrowest cell.
  std::array<uint16_t, 1024> TextLine{};
  int16_t textLineCount = 0;
  bool textBackspace = false;

  void reset() { *this = ToolsState{}; }
};

}  // namespace tess
