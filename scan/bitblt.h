#pragma once
#include <cstdint>

#include "pc/memory.h"
#include "scan/detail/bitblt_rows.h"

namespace tess {

struct Editor;

// A 1-bit image in the address space: rows of rowBytes, and after rowsPerSegment rows
// the next 64 KB segment. width and rows bound what may be read or written.
struct BitImage {
  uint16_t segment = 0;
  uint16_t rowBytes = 0;
  uint16_t rowsPerSegment = 0;
  int32_t width = 0;
  int32_t rows = 0;

  uint32_t rowAddress(int32_t row) const {
    const int32_t perSegment = rowsPerSegment == 0 ? 1 : rowsPerSegment;
    return pc::Memory::linear(static_cast<uint16_t>(segment + 0x1000 * (row / perSegment)), 0) +
           static_cast<uint32_t>(row % perSegment) * rowBytes;
  }
};

// The buffers as images, bounded by their regions of WorkMemory: a geometry that a
// caller set too large for its region is cut to the region.
BitImage pageImage(const Editor& ed);
BitImage scanBufferImage(const Editor& ed);
BitImage reducedImage(const Editor& ed);
BitImage stripPreviewImage(const Editor& ed);
BitImage overviewImage(const Editor& ed);

// Sources by the numbers the callers pass.
enum class ImageSource : int16_t { page = 0, scanBuffer = 1, reducedImage = 2 };  // drawImageRegion
enum class StripSource : int16_t { scanBuffer = 0, reducedImage = 1 };            // previews, merges

// The preview region (previewX, previewY) of width x height onto the screen at (x, y),
// bit-exact, replacing or ANDed with the screen. The size is first cut to the preview;
// the preview position is recorded as the merge's current source position.
void drawPreviewRegion(Editor& ed, int16_t x, int16_t y, int16_t width, int16_t height, int16_t previewX,
                       int16_t previewY, Combine combine);

// An image region at full resolution onto the screen, replacing. A negative source
// position is taken as 0. Records the source's width limit and rows.
void drawImageRegion(Editor& ed, int16_t x, int16_t y, int16_t width, int16_t height, int16_t sourceX,
                     int16_t sourceY, ImageSource source);

// A region of the ScanBuffer or the ReducedImage into the PageBuffer. Positions and
// sizes are overview units (4 pixels across, overviewRowFactor rows down); the fine
// offsets are source pixels. The region is cut to the source and to the page.
void mergeIntoPage(Editor& ed, int16_t sourceX, int16_t sourceY, int16_t pageX, int16_t pageY, int16_t width,
                   int16_t height, Combine combine, StripSource source, int16_t fineX, int16_t fineY);

// Rows of whole screen bytes from the byte holding x into the ScreenSave and back.
// Bytes off the screen and rows beyond the ScreenSave's 12 KB are left out.
void saveScreenRect(Editor& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height);
void restoreScreenRect(Editor& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height);

// Capacities of the fixed regions.
constexpr uint32_t overviewImageBytes = 10240;
constexpr uint32_t stripPreviewBytes = 10240;
constexpr uint32_t screenSaveBytes = 12288;
constexpr int32_t reducedImageSegments = 2;

// The screen as bounds for transfers: pixels across and rows.
int32_t screenWidth(const Editor& ed);
int32_t screenRows(const Editor& ed);
// The bytes of screen row y from column 0, or nullptr when y is off the screen.
uint8_t* screenRow(Editor& ed, int32_t y);

}  // namespace tess
