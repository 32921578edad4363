#pragma once
#include <array>
#include <cstdint>

#include "ui/menus.h"

namespace tess {

struct PendingSave;

// File menu selection bits.
enum : uint16_t {
  fileRetrieve = 1,
  fileRetrieveForMerge = 2,
  fileRetrieveForOverlap = 4,
  fileSaveImage = 8,
  fileSaveSubImage = 16,
  fileQuit = 32,
  fileTiffFormat = 64,
  fileCutFormat = 128,
  fileImgFormat = 256,
  filePcxFormat = 512,
  fileOcrFormat = 1024,
  fileMspFormat = 2048,
  fileFormatBits = 0x0FC0,  // what survives from one opening of the menu to the next
};

struct FilesState {
  // Tag 285 of the last TIFF file read, written back into every TIFF file saved;
  // nothing else reads or changes it.
  uint32_t pageTagValue = 0;

  // The name chosen in the retrieve list, as DOS reports it (8.3, no drive).
  char currentFileName[14] = {};
  bool fileNameKnown = false;  // never cleared once a name was chosen
  // The save list's name, picked or typed; the line editor works in it. The last
  // byte stays 0 so that the line always ends inside the buffer.
  char nameBuffer[16] = {};
  // Entries in the list now shown: retrieve list 1 to 16, save list 1 or 2.
  uint16_t fileCount = 0;
  const char* saveExtension = ".TIF";
  std::array<MenuItem, 2> saveItems = {};
  // The text of the "nothing found" report; the status line tells texts apart by
  // address, so it has a fixed place.
  char notFoundText[48] = {};

  uint16_t fileMenuSelection = fileTiffFormat;
  uint16_t mergeMode = 0;  // 0 plain retrieve, 1 for merge, 2 for overlap
  bool retrievePending = false;
  bool savePending = false;
  uint16_t mergeImageWidth = 0;
  char tiffName[16] = {};
  char outputName[16] = {};
  // The TIFF output of the File command under way (files/file_command.h), which owns
  // it; nullptr outside one.
  PendingSave* pendingSave = nullptr;

  void reset() { *this = FilesState{}; }
};

}  // namespace tess
