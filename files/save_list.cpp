// The save list: the name of the last retrieved file with the save format's
// extension, and a blank line for a new name.
#include <cstring>

#include "files/selector.h"
#include "ui/editor.h"

namespace tess {
namespace {

constexpr std::size_t maxBase = 10;
constexpr const char* blankItem = " ";

}  // namespace

std::span<const MenuItem> buildSaveList(Editor& ed) {
  FilesState& f = ed.files;
  if (!f.fileNameKnown) {
    f.saveItems[0] = {blankItem, "1"};
    f.fileCount = 1;
    return {f.saveItems.data(), 1};
  }
  std::size_t base = 0;
  while (base < maxBase && f.currentFileName[base] != 0 && f.currentFileName[base] != '.') ++base;
  std::memset(f.nameBuffer, 0, sizeof f.nameBuffer);
  std::memcpy(f.nameBuffer, f.currentFileName, base);
  const std::size_t room = sizeof f.nameBuffer - 1 - base;
  std::strncpy(f.nameBuffer + base, f.saveExtension, room);
  f.saveItems[0] = {f.nameBuffer, "1"};
  f.saveItems[1] = {blankItem, "1"};
  f.fileCount = 2;
  return {f.saveItems.data(), 2};
}

}  // namespace tess
