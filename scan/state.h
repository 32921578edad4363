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
  uint8_t abandoned = 0;
  uint8_t mayAbandon = 0;
  uint8_t placementMode = 0;
  uint8_t sizePreviewMode = 0;
  uint8_t restoreOnFirstRightPress = 0;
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
  uint8_t abandoned = 0;     // the right button ended a fixed-size pick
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

  void reset() { *this = ScanState{}; }
};

}  // namespace tess
