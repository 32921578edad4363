// The File icon: the File list and what its commands start.
#include "files/file_command.h"

#include <cstring>
#include <memory>

#include "display/cursor_shapes.h"
#include "display/input.h"
#include "files/safe_save.h"
#include "files/selector.h"
#include "ui/editor.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/poll_input.h"
#include "ui/status_line.h"

namespace tess {
namespace {

constexpr int16_t saveListBaseY = 52;
constexpr std::size_t maxBase = 10;

struct FormatRow {
  uint16_t bit;
  const char* extension;
};
// A row pairs a selection bit with the extension that secondFormat hands back when it is the
// single match.
constexpr FormatRow Formats[] = {
    {fileCutFormat, ".CUT"}, {fileImgFormat, ".IMG"}, {filePcxFormat, ".PCX"},
    {fileOcrFormat, ".OCR"}, {fileMspFormat, ".MSP"},
};

// Builds base plus ext in out, cut to fit. The buffer is zeroed first and strncpy stops one byte
// short of its end, so the result stays terminated. baseLength must be below size, or the unsigned
// subtraction wraps; chooseSaveName passes at most maxBase.
void withExtension(char* out, std::size_t size, const char* base, std::size_t baseLength, const char* ext) {
  std::memset(out, 0, size);
  std::memcpy(out, base, baseLength);
  std::strncpy(out + baseLength, ext, size - 1 - baseLength);
}

void waitForRelease(Editor& ed) {
  MouseState& m = ed.display.mouse;
  while (m.left == Button::held || m.right == Button::held) pollInput(ed);
  m.left = Button::up;
  m.right = Button::up;
}

// The save list's hook: a click on its blank last item edits a name there.
void saveListClick(Editor& ed, OpenList& l, int16_t i, uint16_t) {
  const auto count = static_cast<int16_t>(l.items.size());
  if (i + 1 != count) return;
  hideMouse(ed);
  flushKeyboard(ed);
  if ((l.working & (1u << i)) != 0) {
    const int16_t r = enterFileName(ed, static_cast<int16_t>(l.x + menuLabelColumn), menuItemRow(l.y, i));
    if (r == -1) {
      l.ends = true;
      l.result = menuDismissed;
    } else if (r == 0) {
      ed.app.menus.offeredNameTaken = false;
    }
  }
  showMouse(ed);
}

}  // namespace

void dropPendingSave(Editor& ed) {
  if (ed.files.pendingSave) ed.files.pendingSave->tiff.reset();
}

SaveFormat secondFormat(uint16_t selection) {
  SaveFormat chosen;
  int count = 0;
  for (const FormatRow& f : Formats) {
    if ((selection & f.bit) == 0) continue;
    ++count;
    chosen = {f.bit, f.extension};
  }
  // With several matches chosen holds the last one, so the count decides whether it is valid.
  return count == 1 ? chosen : SaveFormat{};
}

void chooseRetrieveFile(Editor& ed, uint16_t mergeMode) {
  ed.files.mergeMode = mergeMode;
  selectRetrieveFile(ed);
}

void chooseSaveName(Editor& ed, uint16_t selection) {
  FilesState& f = ed.files;
  dropPendingSave(ed);
  f.saveExtension = secondFormat(selection).extension;
  const std::span<const MenuItem> items = buildSaveList(ed);
  const auto count = static_cast<int16_t>(items.size());
  const int16_t y = static_cast<int16_t>(saveListBaseY + ((selection & fileSaveImage) != 0 ? 8 : 16));
  uint16_t chosen = 0;
  if (runPullDown(ed, innerListX(ed), listTop(ed, y, count), menuSaveNames, chosen, items,
                  undoScratch(ed, innerListSaveOffset), saveListClick) != menuChosen)
    return;

  const char* name = f.nameBuffer;
  bool blank = true;
  for (std::size_t i = 0; i < maxBase && name[i] != 0; ++i) blank = blank && name[i] == ' ';
  if (blank) return;
  std::size_t base = 0;
  while (base < maxBase && name[base] != 0 && name[base] != '.') ++base;
  char stem[maxBase + 1] = {};
  std::memcpy(stem, name, base);
  withExtension(f.tiffName, sizeof f.tiffName, stem, base, ".TIF");
  withExtension(f.outputName, sizeof f.outputName, stem, base, f.saveExtension);

  // Only the offered name is confirmed; a newly typed one replaces without asking.
  if (ed.app.menus.offeredNameTaken) {
    showStatusMessage(ed, replaceMessage);
    beep(ed);
    waitForClick(ed);
    const bool refused = ed.display.mouse.right != Button::up;
    // The answer's release must not reach the sub-image selection that follows.
    waitForRelease(ed);
    if (refused) return;
  }
  if ((selection & fileTiffFormat) != 0) {
    // The old file stays untouched until the new one is complete.
    auto save = std::make_unique<SafeSave>(ed.pc, f.tiffName);
    if (!save->opened()) {
      reportError(ed, tiffAccessMessage);
      return;
    }
    if (f.pendingSave) f.pendingSave->tiff = std::move(save);
  }
  f.savePending = true;
}

void fileListClick(Editor& ed, OpenList& l, int16_t, uint16_t) {
  const uint16_t commands = l.working & 0x3F;
  if (commands == 0) return;
  if ((commands & 0x07) != 0) {
    const uint16_t mergeMode = (l.working & 2) != 0 ? 1 : (l.working & 4) != 0 ? 2 : 0;
    chooseRetrieveFile(ed, mergeMode);
  } else if ((commands & 0x18) != 0) {
    showStatusMessage(ed, getSaveNameMessage);
    chooseSaveName(ed, l.working);
  } else {
    uint16_t& word = ed.app.menus.menuResult;
    word = 0;
    const FarPointer inner{l.save.segment, static_cast<uint16_t>(l.save.offset + innerListSaveOffset)};
    if (runPullDown(ed, menuQuit, word, inner) == menuChosen && (word & 1) != 0)
      ed.app.menus.quitRequested = true;
  }
}

int16_t runFileCommand(Editor& ed) {
  FilesState& f = ed.files;
  // Whatever way the command ends, even by the end of the program, an unfinished TIFF
  // output goes with it.
  PendingSave pending;
  struct Owner {
    FilesState& files;
    ~Owner() { files.pendingSave = nullptr; }
  } owner{f};
  f.pendingSave = &pending;
  f.retrievePending = false;
  f.savePending = false;
  ed.app.menus.quitRequested = false;
  f.fileMenuSelection &= fileFormatBits;

  uint16_t selection = f.fileMenuSelection;
  const int16_t r = runPullDown(ed, menuFile, selection, undoScratch(ed, menuSaveOffset), fileListClick);
  if (r != menuChosen) {
    dropPendingSave(ed);
    return 0;
  }
  f.fileMenuSelection = selection;
  setCursorShape(ed, diskCursor);
  // The main loop puts up the arrow or the tool's cursor again.
  ed.app.currentCursorShape = diskCursor;
  ed.app.arrowSet = false;
  if (f.retrievePending) retrieveFile(ed);
  if (f.savePending) {
    showStatusMessage(ed, waitingToSaveMessage);
    saveFile(ed, selection);
  }
  dropPendingSave(ed);
  return ed.app.menus.quitRequested ? -1 : 0;
}

}  // namespace tess
