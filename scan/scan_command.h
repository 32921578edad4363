#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// Scan list selection bits.
enum : uint16_t { scanNormal = 1, scanWindow = 2, scanOverlap = 4 };

// The scan width a confirmed width list stands for, per ScannerModel; a selection
// without a recognised bit gives the model's own width (840 for model 1, else 1264).
uint16_t scanWidthForSelection(uint8_t scannerModel, uint16_t widthSelection);

// "Normal Scan": the whole page captured straight into the PageBuffer, replacing it,
// and the view back at the page's top-left corner.
void runNormalScan(Editor& ed);

}  // namespace tess
