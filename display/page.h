#pragma once
#include <cstdint>

#include "display/state.h"
#include "pc/memory.h"

namespace tess {

struct Display;

// PageBuffer geometry: 1264 x 1242 pixels in three 64 KB banks of 414 rows. Row r is
// in bank r / 414 at offset 158 * (r % 414); the last 124 bytes of a bank hold no
// pixels. A set bit is white; a blank page is all ones.
namespace page {
constexpr int16_t width = 1264;
constexpr int16_t height = 1242;
constexpr uint16_t bytesPerRow = 158;
constexpr int16_t rowsPerBank = 414;
constexpr uint16_t bytesPerBank = 65412;  // 414 * 158
constexpr int16_t banks = 3;
}  // namespace page

// WorkMemory: one DOS block of 5800h paragraphs. Regions by paragraph offset from
// the block start.
namespace workMemory {
constexpr uint16_t paragraphs = 0x5800;
constexpr uint16_t reducedImageOffset = 0x3000;  // 192 KB, 128 KB long
constexpr uint16_t undoBufferOffset = 0x4000;    // 256 KB, 64 KB (second half of the ReducedImage)
constexpr uint16_t overviewImageOffset = 0x5000;  // 320 KB, 10 KB
constexpr uint16_t stripPreviewOffset = 0x5280;   // 330 KB, 10 KB
constexpr uint16_t screenSaveOffset = 0x5500;     // 340 KB, 12 KB
constexpr uint16_t scanBufferOffset = 0x3000;     // from the capture area
constexpr uint32_t captureAreaBytes = 0x40000;    // 256 KB from the first 64 KB boundary
}  // namespace workMemory

// allocateWorkMemory's results.
enum : int16_t { workMemoryReady = -1, workMemoryNoMemory = 0, workMemoryBadAdapter = 10 };

// DOS 48h for the block, then the region segments, the capture area and its DMA page,
// and the screen geometry of the adapter. It allocates before it looks at the adapter.
int16_t allocateWorkMemory(Display& ed, uint16_t adapter);
// DOS 49h on the block, when there is one.
void releaseWorkMemory(Display& ed);

// Every 16-bit word of the three page banks (spare bytes included) set to, or
// exclusive-ored with, value.
void fillPage(Display& ed, uint16_t value);
void invertPage(Display& ed, uint16_t value);
// The first three 64 KB blocks of the capture area set to FFFFh.
void fillCaptureArea(Display& ed);
// The two 64 KB blocks at 192 KB (ReducedImage, and with it the UndoBuffer) set to 0.
void zeroImageBlocks(Display& ed);

// Where page row `row` starts: the segment of its bank and the offset in it.
struct PageRow {
  uint16_t segment = 0;
  uint16_t offset = 0;
  uint32_t linear() const { return pc::Memory::linear(segment, offset); }
};
inline PageRow pageRow(const WorkMemory& work, int16_t row) {
  const auto bank = static_cast<uint16_t>(row / page::rowsPerBank);
  return {static_cast<uint16_t>(work.segment + 0x1000 * bank),
          static_cast<uint16_t>(page::bytesPerRow * (row % page::rowsPerBank))};
}

}  // namespace tess
