#pragma once
#include <cstdint>
#include <span>

#include "display/raster.h"

namespace tess {

struct Editor;

// One line of a PullDownMenu: a label and a one-character group code. "1" marks a
// command, which closes the list; the items of any other code form an option group.
struct MenuItem {
  const char* label;
  const char* group;
};

// The lists of the program by menu number.
enum : int16_t {
  menuFile = 0,
  menuScan = 1,
  menuPrint = 2,
  menuScreen = 3,
  menuFont = 4,
  menuTools = 5,
  menuDrives = 6,
  menuRetrieveFiles = 7,  // items built at run time (Part of the file selector)
  menuSaveNames = 8,      // items built at run time; the first is shown with the drive
  menuCut = 9,
  menuQuit = 10,
  menuCondense = 11,
  menuDensity9 = 12,
  menuDensity24 = 13,
  menuLaserSizes = 14,
  menuScanWidths = 15,        // scanner models 2 and 4
  menuScanWidthsModel1 = 16,  // scanner model 1
  menuCount = 17,
};

// A list's fixed item table (empty for the run-time lists 7 and 8), its width in
// characters, and where it opens: x relative to the icon bar's left edge, and y.
struct MenuList {
  std::span<const MenuItem> items;
  int16_t widthChars = 0;
  int16_t placeX = 0;
  int16_t placeY = 0;
};
// nullptr-free: an unknown number gives an empty list.
MenuList menuList(int16_t menu);

// Where the lists save the screen under them, as offsets into the UndoBuffer.
enum : uint16_t {
  menuSaveOffset = 0,            // the list opened from an icon
  innerListSaveOffset = 4000,    // the quit confirmation, the drive, file and save lists
  nestedListSaveOffset = 32768,  // scan widths and printer densities
};
FarPointer undoScratch(const Editor& ed, uint16_t offset);

// A list's size in pixels: 7 x width + 22 wide, 10 x count + 2 high.
constexpr int16_t menuPixelWidth(int16_t widthChars) { return static_cast<int16_t>(7 * widthChars + 22); }
constexpr int16_t menuPixelHeight(int16_t count) { return static_cast<int16_t>(10 * count + 2); }
// Column of the labels from a list's left edge.
constexpr int16_t menuLabelColumn = 28;
// Row of item i's line in a list opened at y.
constexpr int16_t menuItemRow(int16_t y, int16_t i) { return static_cast<int16_t>(y + 2 + 10 * i); }

enum : int16_t { menuChosen = 1, menuDismissed = -1 };

// One opening of a list. Every opening has its own, so a nested list cannot disturb
// the selection, size or place of the list it was opened from.
struct OpenList {
  int16_t menu = 0;
  int16_t x = 0, y = 0, w = 0, h = 0;
  std::span<const MenuItem> items;
  uint16_t working = 0;
  int16_t highlighted = -1;
  int16_t result = 0;
  bool ends = false;
  FarPointer save;
};

// What a list does after every left click on item `item`, the list still open, with
// the working selection before the click: the subsystem that owns the list's commands
// passes it (the Scan list opens its width list, the File list starts its commands).
using ListHook = void (*)(Editor& ed, OpenList& list, int16_t item, uint16_t before);

// Opens list `menu` at (x, y) over `items` (at most 16; the lists 7 and 8 take their
// count from it) and runs it until a command item is chosen (menuChosen: the working
// selection is written to `selection`) or the right button dismisses it, or its hook
// ends it (menuDismissed: `selection` unchanged). The
// screen under it is kept in saveBuffer meanwhile. Nested lists opened from its hooks
// leave its selection, size and mouse limits as they were.
int16_t runPullDown(Editor& ed, int16_t x, int16_t y, int16_t menu, uint16_t& selection,
                    std::span<const MenuItem> items, FarPointer saveBuffer, ListHook hook = nullptr);
// The same over the list's fixed table, opened at its place.
int16_t runPullDown(Editor& ed, int16_t menu, uint16_t& selection, FarPointer saveBuffer,
                    ListHook hook = nullptr);

// The check box frame, 12 x 7 pixels at (x, y); flip 1 also inverts its inside.
void drawItemMark(Editor& ed, int16_t x, int16_t y, int16_t flip);

}  // namespace tess
