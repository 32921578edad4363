#pragma once
#include <cstdint>
#include <string_view>

namespace tess {

struct Editor;

// The four console messages of a failed start.
constexpr std::string_view noMouseMessage = "Tamber Mouse Driver not installed.";
constexpr std::string_view noMemoryMessage = "Not enough memory.";
constexpr std::string_view wrongModeMessage = "Not correct video mode.";
constexpr std::string_view noInterfaceFontMessage = "Cannot open ZOL8X8.FNT file.";

// The adapter the command line names, or the detected one when it names none.
uint16_t chooseAdapter(Editor& ed, uint16_t named);

// maxX and maxY and the fixed regions derived from them; the drawing area's bottom
// follows statusLineShown.
void fixScreenLayout(Editor& ed, int16_t maxX, int16_t maxY);

// The shared state at the start of a run (start-up step 9, without the page fill).
void initSharedState(Editor& ed);

// Text on the DOS console (function 02h, one character at a time).
void printConsole(Editor& ed, std::string_view text);

// Everything from the command line to the title screen; a failed start ends the
// program here. After it the main loop can run.
void startEditor(Editor& ed);

}  // namespace tess
