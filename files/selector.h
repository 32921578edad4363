#pragma once
#include <cstdint>
#include <span>

#include "ui/menus.h"

namespace tess {

struct Editor;

// Where the selector's lists borrow the UndoBuffer, as offsets into it (the lists
// themselves save the screen at innerListSaveOffset).
enum : uint16_t {
  fileListOffset = 20000,       // 16 entries of fileEntryBytes
  floppyScratchOffset = 40960,  // the sectors the readiness test reads
};
constexpr uint16_t fileEntryBytes = 17;
constexpr uint16_t maxListedFiles = 16;

// The left edge of the File list and of the lists opened beside it.
int16_t fileMenuX(const Editor& ed);
int16_t innerListX(const Editor& ed);

// The row a list of `count` items opens at: `preferredY` when the whole list fits
// above the screen's last row, else as much higher as it needs, but never onto the
// icon bar. A list that does not fit even then is cut by fittingItemCount.
int16_t listTop(const Editor& ed, int16_t preferredY, int16_t count);
int16_t fittingItemCount(const Editor& ed, int16_t count);

// The drive list, then the ".TIF" files of the chosen drive. 0 with currentFileName,
// the DOS default drive, fileNameKnown and retrievePending set; -1 when nothing was
// chosen (after the message of the failure, if any).
int16_t selectRetrieveFile(Editor& ed);

// The save list's items from currentFileName, fileNameKnown and saveExtension; the
// offered name, if any, is put in nameBuffer. Sets fileCount.
std::span<const MenuItem> buildSaveList(Editor& ed);

// The line editor over nameBuffer at text position (x, y): 0 accepted (Return or a
// left click), -1 cancelled (a right click).
int16_t editLine(Editor& ed, int16_t x, int16_t y, int16_t maxLength);

// Reads two sectors of floppy drive 0 or 1 three times through the BIOS: 0 when the
// last read succeeded, -1 when the drive is not ready.
int16_t isFloppyReady(Editor& ed, int16_t drive);

// DOS select disk (0Eh): 0 when the drive is now the default drive, -1 when it lies
// beyond the logical drives DOS reports or DOS kept the old default.
int16_t setDefaultDrive(Editor& ed, int16_t drive);
int16_t defaultDrive(Editor& ed);

// The BEL character through DOS direct console output.
void ringBell(Editor& ed);

}  // namespace tess
