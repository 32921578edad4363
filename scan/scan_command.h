#pragma once
#include <cstdint>

namespace tess {

struct Editor;
struct OpenList;

// Scan list selection bits.
enum : uint16_t { scanNormal = 1, scanWindow = 2, scanOverlap = 4 };

// The scan width a confirmed width list stands for, per ScannerModel; a selection
// without a recognised bit gives the model's own width (840 for model 1, else 1264).
uint16_t scanWidthForSelection(uint8_t scannerModel, uint16_t widthSelection);

// "Normal Scan": the whole page captured straight into the PageBuffer, replacing it,
// and the view back at the page's top-left corner.
void runNormalScan(Editor& ed);

// A width was chosen in the scan-width list (menu 15 or 16): its selection.
void chooseScanWidth(Editor& ed, uint16_t widthSelection);
// The Scan list's selection (Normal, Window or Overlap Scan).
void runScanCommand(Editor& ed, uint16_t selection);

// The Scan list's hook: Window and Overlap Scan open the width list (menu 15 or 16)
// over it; a chosen width goes to chooseScanWidth.
void scanListClick(Editor& ed, OpenList& list, int16_t item, uint16_t before);

}  // namespace tess
