#pragma once
#include <array>
#include <cstdint>

namespace tess {

constexpr int16_t statusMessageCount = 71;

// The prompts, hints and errors of the status line, by number. Entries 0 to 13 are
// the icon bar's hover hints, 14 the blank hint; the entries ending in "click mouse
// button to continue" are errors, shown with a beep and a wait for a click.
extern const std::array<const char*, statusMessageCount> StatusMessage;

// The numbers of StatusMessage, the one place they are named. The hints 0 to 10 are
// those of the icons with the same numbers.
enum : int16_t {
  fileHint = 0,
  scanHint = 1,
  screenHint = 2,
  printHint = 3,
  textHint = 4,
  areaEditHint = 5,
  cutHint = 6,
  rotateHint = 7,
  condenseHint = 8,
  moveViewHint = 9,
  toolsHint = 10,
  widthMessage = 11,
  colourMessage = 12,
  patternMessage = 13,
  blankMessage = 14,
  waitingToSaveMessage = 15,
  selectEraseAreaMessage = 16,
  selectInvertAreaMessage = 17,
  selectPrintAreaMessage = 18,
  printingMessage = 19,
  cannotSetDriveMessage = 20,
  cannotOpenFontMessage = 21,
  textPrompt = 22,
  areaEditPrompt = 23,
  cutPrompt = 24,
  rotatePrompt = 25,
  moveViewPrompt = 26,
  penPrompt = 27,
  eraserPrompt = 28,
  linePrompt = 29,
  rectanglePrompt = 30,
  sprayPrompt = 31,
  circlePrompt = 32,
  fillPrompt = 33,
  loadingMessage = 34,
  getSaveNameMessage = 35,
  waitingToCondenseMessage = 36,
  editPrompt = 37,
  undoMessage = 38,
  readoutMessage = 39,
  selectFileMessage = 40,
  replaceMessage = 41,
  getSubImageMessage = 42,
  tiffAccessMessage = 43,
  cannotOpenTiffMessage = 44,
  nameTooLongMessage = 45,
  notTiffMessage = 46,
  tagErrorMessage = 47,
  typeErrorMessage = 48,
  lengthErrorMessage = 49,
  valueErrorMessage = 50,
  readErrorMessage = 51,
  cannotOpenFileMessage = 52,
  floppyNotReadyMessage = 53,
  selectDriveMessage = 54,
  pasteMessage = 55,
  copyingMessage = 56,
  selectImageDataMessage = 57,
  mergeSelectedMessage = 58,
  waitingToMergeMessage = 59,
  selectViewAreaMessage = 60,
  verticalMirrorPrompt = 61,
  horizontalMirrorPrompt = 62,
  scalePrompt = 63,
  adjustCondenseSizeMessage = 64,
  printerNotReadyMessage = 65,
  dmaCheckErrorMessage = 66,
  diskFullMessage = 67,
  writeErrorMessage = 68,
  adjustOrEndMessage = 69,
  mergeOrAbortMessage = 70,
};

}  // namespace tess
