#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// The two kinds of scanner interface card.
enum class InterfaceKind : uint8_t { a, b };

// Where a capture goes: blocks 0 to 2 of the capture area and then the PageBuffer, or
// block 3, the ScanBuffer.
enum class CaptureTarget : uint16_t { page = 0, scanBuffer = 1 };

// How a page capture reaches the PageBuffer.
enum class PageTransfer : uint8_t { blockCopy, repack };

// What one ScannerModel does with its card.
struct CaptureVariant {
  uint8_t model;
  InterfaceKind kind;
  uint16_t bases[4];  // candidate base ports, in probe order
  uint16_t pageBlocks;
  uint16_t validBytes;  // model 4 starts here and takes the card's report
  uint16_t normalScanWidth;
  PageTransfer transfer;
};

// Models 1 and 2 as named; every other model number is model 4.
const CaptureVariant& captureVariant(uint8_t scannerModel);

// The interface setting of a scan width for a model. Widths the model does not list
// take the settings of its own fallback width (840 for model 1, 1264 otherwise).
struct WidthSetting {
  uint8_t controlByte;
  uint16_t blockCount;  // 0 stands for 65536
};
WidthSetting widthSetting(const CaptureVariant& variant, uint16_t scanWidth);

// Captures scan lines while the newest ones scroll through the live window (window
// bytes wide, window lines high, from (windowX, windowY), windowX a multiple of 8),
// with the variant of ed.app.scannerModel. The caller has cleared the window and
// drawn the prompt box. -1 when a card answered (the capture ran out or the user
// stopped it), 0 when none did. A page capture replaces the PageBuffer; with no card
// the page is left as it was.
int16_t captureScan(Editor& ed, int16_t windowX, int16_t windowY, uint16_t windowBytes, uint16_t windowLines,
                    uint16_t scanWidth, CaptureTarget target);

// Looks for a card of the kind at the variant's candidate ports; fills
// ed.scan.capture.ports when one answers. The card found is left switched on.
bool probeInterface(Editor& ed, InterfaceKind kind, const uint16_t (&bases)[4]);

// Programs the DMA channel for one block at the DMA page and arms the card.
void armCaptureBlock(Editor& ed, uint16_t dmaPage);

// Copies count capture lines from firstLine on to the live window, one screen row
// down per line; a page capture's lines get white past the valid bytes first.
void showCaptureLines(Editor& ed, uint16_t firstLine, uint16_t count);

}  // namespace tess
