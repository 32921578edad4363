// The retrieve selection: the drive list, then the ".TIF" files of that drive.
#include <array>
#include <cstdio>
#include <cstring>

#include "display/near_data.h"
#include "files/selector.h"
#include "pc/dos_stream.h"
#include "pc/memory.h"
#include "pc/registers.h"
#include "ui/editor.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/status_line.h"

namespace tess {
namespace {

constexpr uint16_t dtaNameOffset = 0x1E;  // the name field of a find record, 13 bytes
constexpr uint16_t maxNameCopy = 15;
constexpr uint16_t normalFilesOnly = 0;

int16_t lowestBit(uint16_t selection) {
  for (int16_t i = 0; i < 16; ++i)
    if ((selection & (1u << i)) != 0) return i;
  return -1;
}

// The search gets a find record of its own: the record is 43 bytes, the name buffer
// that once served as the transfer area only 16.
void setSearchRecord(Editor& ed) {
  pc::Registers r;
  r.setAh(0x1A);
  r.ds = nearData::segment;
  r.dx = nearData::findRecord;
  ed.pc.interrupt(0x21, r);
}

uint32_t entryAddress(const Editor& ed, uint16_t i) {
  return pc::Memory::linear(ed.display.work.undoBuffer,
                            static_cast<uint16_t>(fileListOffset + fileEntryBytes * i));
}

// The name field of the record just found into the next entry, zero-padded.
void takeFoundName(Editor& ed, uint16_t i) {
  pc::Memory& mem = ed.pc.memory();
  const uint32_t from = pc::Memory::linear(nearData::segment, nearData::findRecord + dtaNameOffset);
  const uint32_t to = entryAddress(ed, i);
  mem.fill(to, 0, fileEntryBytes);
  for (uint16_t k = 0; k < maxNameCopy; ++k) {
    const uint8_t c = mem.read8(from + k);
    if (c == 0) break;
    mem.write8(to + k, c);
  }
}

// 0 with the drive made the default drive; -1 after the message of the failure.
int16_t chooseDrive(Editor& ed, int16_t& drive) {
  showStatusMessage(ed, selectDriveMessage);
  uint16_t selection = 0;
  const MenuList drives = menuList(menuDrives);
  const auto count = static_cast<int16_t>(drives.items.size());
  if (runPullDown(ed, innerListX(ed), listTop(ed, drives.placeY, count), menuDrives, selection, drives.items,
                  undoScratch(ed, innerListSaveOffset)) != menuChosen)
    return -1;
  drive = lowestBit(selection);
  if (drive < 0) return -1;
  if (drive <= 1 && isFloppyReady(ed, drive) != 0) {
    reportError(ed, floppyNotReadyMessage);
    return -1;
  }
  if (setDefaultDrive(ed, drive) != 0) {
    reportError(ed, cannotSetDriveMessage);
    return -1;
  }
  return 0;
}

}  // namespace

int16_t selectRetrieveFile(Editor& ed) {
  FilesState& f = ed.files;
  int16_t drive = 0;
  if (chooseDrive(ed, drive) != 0) return -1;

  f.fileCount = 0;
  setSearchRecord(ed);
  auto found = pc::findFirst(ed.pc, "*.TIF", normalFilesOnly);
  if (!found) {
    std::snprintf(f.notFoundText, sizeof f.notFoundText, "Cannot find Tessaron data file (%c:) ",
                  static_cast<char>('A' + drive));
    showStatusText(ed, f.notFoundText);
    ringBell(ed);
    return -1;
  }
  // In directory order; the list shows no more than fits on the screen.
  const auto capacity = static_cast<uint16_t>(fittingItemCount(ed, maxListedFiles));
  while (found && f.fileCount < capacity) {
    takeFoundName(ed, f.fileCount);
    ++f.fileCount;
    if (f.fileCount < capacity) found = pc::findNext(ed.pc);
  }

  // The labels are the entries themselves, in the UndoBuffer.
  std::array<MenuItem, maxListedFiles> items{};
  for (uint16_t i = 0; i < f.fileCount; ++i)
    items[i] = {reinterpret_cast<const char*>(ed.pc.memory().span(entryAddress(ed, i), fileEntryBytes)), "1"};
  showStatusMessage(ed, selectFileMessage);
  uint16_t selection = 0;
  const auto count = static_cast<int16_t>(f.fileCount);
  const MenuList list = menuList(menuRetrieveFiles);
  if (runPullDown(ed, innerListX(ed), listTop(ed, list.placeY, count), menuRetrieveFiles, selection,
                  std::span<const MenuItem>(items.data(), f.fileCount),
                  undoScratch(ed, innerListSaveOffset)) != menuChosen)
    return -1;

  f.fileNameKnown = true;
  const int16_t chosen = lowestBit(selection);
  if (chosen < 0 || chosen >= count) return -1;
  std::memset(f.currentFileName, 0, sizeof f.currentFileName);
  ed.pc.memory().readBlock(entryAddress(ed, static_cast<uint16_t>(chosen)), f.currentFileName,
                           sizeof f.currentFileName - 1);
  f.retrievePending = true;
  return 0;
}

}  // namespace tess
