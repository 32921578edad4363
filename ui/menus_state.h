#pragma once
#include <cstdint>

namespace tess {

// What the icon dispatcher and the pull-down lists keep between passes.
struct MenuState {
  // The dispatcher's menu result word, cleared before every icon command; the
  // command menus and the scan-width list are opened with it.
  uint16_t menuResult = 0;
  // The Scan list's own word, cleared before the list opens (the width list must not
  // overwrite the command bits).
  uint16_t scanSelection = 0;
  // "YES" in the quit confirmation inside the File list. The File command clears it
  // when its menu opens and ends the program on it once the menu has closed.
  bool quitRequested = false;
  // Set by every left click in a list; cleared when a name was typed in the save list
  // (the offered name was not taken).
  bool offeredNameTaken = false;
  // Lists opened so far; a list that sees it change during a click knows that a
  // nested list took the mouse meanwhile.
  uint32_t listsOpened = 0;
};

}  // namespace tess
