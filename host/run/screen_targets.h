#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "sys/result.h"

namespace pc {
struct Frame;
}

namespace host {

// Where a script's named targets are on the editor's screen, found as the program
// draws them: the icon bar centred on the screen's width, a list where the mouse is
// confined while it is open.

struct TargetPoint {
  int x = 0, y = 0;
  bool operator==(const TargetPoint&) const = default;
};

// The middle of icon N (0 to 12) of the bar on a screen `screenWidth` pixels wide: the
// bar starts at maxX / 2 - 209, the icons 35 pixels apart, each cell 32 wide from 3 in.
TargetPoint iconPoint(int screenWidth, int icon);

// An open list: its frame's corner, its size in pixels, its items and the 6-pixel
// cells a label may fill up to the frame.
struct OpenList {
  int x = 0, y = 0, width = 0, height = 0;
  int items = 0;
  int chars = 0;
  bool operator==(const OpenList&) const = default;
};

// A list confines the mouse to its inside (x + 1 to x + W - 1, y + 2 to y + H - 2); it
// is 7 columns a character plus 22 wide and 10 rows an item plus 2 high, framed in
// white. The reason when the limits are not those of a list drawn on the screen.
struct MouseLimits {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
};
sys::Result<OpenList> findOpenList(const pc::Frame& screen, const MouseLimits& limits);

// A point on item i's label, inside its line.
TargetPoint itemPoint(const OpenList& list, int item);

// Item i's label as the screen shows it, read with the list's font (6 x 8 cells, 94
// glyphs for 33 to 126, a byte a row, the leftmost pixel in bit 7); the highlighted
// item reads as the others. A cell that is no glyph reads as '?'. Trailing blanks
// are dropped.
std::string itemLabel(const pc::Frame& screen, const OpenList& list, int item, std::span<const uint8_t> glyphs);

// Whether a label matches the text a script gives: letters in either case, blanks
// not counted (labels pad their columns with them: "Epson  9 Pins", "(  60 DPI )").
bool labelMatches(const std::string& label, const std::string& text);

}  // namespace host
