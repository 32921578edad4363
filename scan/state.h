#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// The ReducedImage's own geometry. A row never straddles a 64 KB segment: after
// rowsPerSegment rows the next segment starts. segmentBytes is 16-bit, so a
// segment filled to its last byte records 0.
struct ReducedImageGeometry {
  uint16_t rows = 0;
  uint16_t width = 0;  // pixels
  uint16_t rowBytes = 0;
  uint16_t rowsPerSegment = 0;
  uint16_t segmentBytes = 0;
};

// The StripPreview: a 4:1 preview of the ScanBuffer or the ReducedImage.
struct StripPreviewGeometry {
  uint16_t width = 0;  // pixels; ceil(width / 8) bytes per row
  uint16_t rows = 0;
};

// The strip that the last capture into the ScanBuffer left there (one 64 KB
// segment of lines of lineBytes each).
struct ScanBufferStrip {
  uint16_t lineBytes = 0;
  uint16_t lines = 0;
};

// What the transfers leave behind for the merge placement and its fine adjustment.
struct TransferRecord {
  int16_t sourceX = 0, sourceY = 0;  // preview position drawn last by drawPreviewRegion
  uint16_t widthLimit = 0;           // of the source drawn last by drawImageRegion, pixels
  uint16_t height = 0;               // its rows
};

enum class OverviewLayout : uint8_t { centred = 0, left = 1 };

// Where the whole-page overview sits on the screen. One overview pixel stands for 4
// page pixels across and rowFactor page rows down.
struct OverviewFrame {
  int16_t x0 = 0, y0 = 0;  // top-left overview pixel; x0 a multiple of 8
  int16_t rowFactor = 5;
  int16_t height = 248;  // 1242 / rowFactor rows on screen
  OverviewLayout layout = OverviewLayout::centred;
};

// The rubber-band selection, shared by every user of selectArea. Signed screen pixels.
struct SelectionState {
  int16_t width = 16, height = 16;  // set by the caller; restored when a selection ends
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int16_t bytes = 0, rows = 0;
  bool abandoned = false;
  bool mayAbandon = false;
  bool placementMode = false;
  bool sizePreviewMode = false;
  bool restoreOnFirstRightPress = false;
  // The size the shrunk overview was last drawn at (size preview mode).
  int16_t shownWidth = 0, shownHeight = 0;
  // Supplied by the merge placement and the condense size dialogue.
  void (*drawPlacement)(Editor&, int16_t x, int16_t y) = nullptr;
  void (*fineAdjust)(Editor&) = nullptr;
  void (*restoreSavedArea)(Editor&) = nullptr;
};

// The page rectangle that pickPageArea hands back.
struct PageArea {
  uint16_t pageRow = 0;
  uint16_t pageColumn = 0;  // pixels
  uint16_t areaBytes = 0;
  uint16_t areaRows = 0;
  uint16_t areaSegment = 0;  // PageBuffer bank holding pageRow
  uint16_t areaOffset = 0;   // of the top-left byte in that bank
  bool abandoned = false;     // the right button ended a fixed-size pick
};

// The scan settings, kept from one scan command to the next.
struct ScanSettings {
  uint16_t scanWidth = 1264;  // pixels per scan line: 1264, 1024, 840, 512 or 424
  uint16_t scanTarget = 0;    // 0 page (Normal Scan), 1 ScanBuffer (Window and Overlap Scan)
  uint16_t overlap = 0;       // 1 Overlap Scan, 0 Window Scan
};

// The interface card as the probe found it.
struct ScannerPorts {
  uint16_t basePort = 0;
  uint16_t controlPort = 0;
  uint16_t armPort = 0;          // any byte written arms the card for one block
  uint16_t acknowledgePort = 0;  // read once after arming
  uint16_t statusPort = 0;
  uint8_t dmaChannel = 0;  // 1 or 3
  uint8_t dmaPageRegister = 0;
  uint8_t terminalCountBit = 0;  // in the DMA status register
};

// One capture, from the probe to the transfer. What a capture into the ScanBuffer
// leaves here (lineBytes, scanWidth, linesPerBlock, linesCaptured) stays valid for the
// merge that follows.
struct CaptureState {
  int16_t windowX = 0, windowY = 0;  // top-left of the live window; windowX a multiple of 8
  uint16_t windowBytes = 0;
  uint16_t windowLines = 0;
  uint16_t scanWidth = 0;
  uint16_t lineBytes = 0;
  uint8_t controlByte = 0;
  uint16_t blockCount = 0;  // DMA bytes of one block; 0 stands for 65536
  uint16_t target = 0;      // 0 page, 1 ScanBuffer
  uint16_t blockIndex = 0;
  uint16_t dmaPage = 0;  // of the block being filled
  uint16_t linesPerBlock = 0;
  uint16_t linesCaptured = 0;
  uint16_t firstShownLine = 0;
  uint16_t shownCount = 0;  // lines the last poll showed
  uint16_t validBytes = 0;  // bytes of a line that carry scanner data
  int16_t result = 0;       // -1 a card answered, 0 none
  ScannerPorts ports;
};

// One run of the merge dialogue: the part of the source chosen in its preview, where
// it is placed over the overview, and the fine adjustment with its detail panel.
// Positions and sizes are preview (overview) pixels unless noted.
struct MergeState {
  int16_t source = 0;   // StripSource: 0 ScanBuffer, 1 ReducedImage
  int16_t combine = 0;  // 0 replace, 1 overlay
  bool clearWholeArea = false;  // condense and retrieve sources clear the drawing area
  int16_t previewWidth = 0, previewHeight = 0;
  int16_t selectedX = 0, selectedY = 0;  // the part's top-left as selected
  int16_t partWidth = 0, partHeight = 0;
  int16_t cutRows = 0;
  int16_t placeX = 0, placeY = 0;  // cursor position of the placement
  int16_t drawnRow = 0;            // the row the part is drawn at (Y0 when cut)
  int16_t visibleWidth = 0, visibleHeight = 0;
  int16_t fineX = 0, fineY = 0;  // source pixels
  // Detail panel: origin in screen pixels, R in overview rows.
  int16_t panelX = 0, panelY = 0, panelRows = 0;
  // Fine adjustment.
  int16_t panelRow = 0;  // b
  int16_t baseX = 0, baseY = 0;
  int16_t shiftX = 0, shiftY = 0;
  int16_t adjustX = 0, adjustY = 0;  // accumulated accepted shift, source pixels
  int16_t markerX = 0, markerY = 0;
  bool markerShown = false;
};

struct ScanState {
  ReducedImageGeometry reduced;
  StripPreviewGeometry preview;
  ScanBufferStrip bufferStrip;
  TransferRecord transfer;
  uint16_t overviewRows = 0;  // rows of the OverviewImage built last
  OverviewFrame overview;
  SelectionState selection;
  PageArea pageArea;
  MergeState merge;
  ScanSettings settings;
  CaptureState capture;

  void reset() { *this = ScanState{}; }
};

}  // namespace tess
