#pragma once
#include <cstdint>
#include <memory>

#include "files/safe_save.h"

namespace tess {

struct Editor;
struct OpenList;

// The second save format of a File menu selection: exactly one of the bits 128 to
// 2048 chooses it; none or several mean none. Its extension, ".TIF" without one.
struct SaveFormat {
  uint16_t bit = 0;  // 0: no second format
  const char* extension = ".TIF";
};
SaveFormat secondFormat(uint16_t selection);

// After the File list has closed: the retrieve of currentFileName (mergeMode says
// where it goes) and the save of the page or a sub-image under the accepted name.
void retrieveFile(Editor& ed);
void saveFile(Editor& ed, uint16_t selection);

// The TIFF output, opened when the save name is accepted: a temporary file beside
// the old one until the save completes. One run of the File command owns it, so that
// the program-wide state never holds an open file.
struct PendingSave {
  std::unique_ptr<SafeSave> tiff;
};

// Closes and removes an unfinished TIFF output of the File command under way.
void dropPendingSave(Editor& ed);

// The File icon: opens the File list (menu 0) and runs the chosen command;
// -1 when the program is to end, else 0.
int16_t runFileCommand(Editor& ed);
// Run inside the File list as soon as a command is clicked, the list still open.
// mergeMode: 0 Retrieve File, 1 for Merge, 2 for Overlap.
void chooseRetrieveFile(Editor& ed, uint16_t mergeMode);
// "Save Image" (bit 8) or "Save Sub_image" (bit 16), with the list's working selection.
void chooseSaveName(Editor& ed, uint16_t selection);
// The blank last item of the save list (menu 8) was clicked: edit a name on its line
// at (x, y). 0 accepted, -1 cancelled (the save list then ends with -1).
int16_t enterFileName(Editor& ed, int16_t x, int16_t y);

// The File list's hook: a retrieve or save command starts its selector at once; Quit
// asks for confirmation in the quit list (menu 10).
void fileListClick(Editor& ed, OpenList& list, int16_t item, uint16_t before);

}  // namespace tess
