#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// The File icon's command (runFileCommand), its in-menu steps chooseRetrieveFile and
// chooseSaveName and enterFileName are declared in app/commands.h.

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

}  // namespace tess
