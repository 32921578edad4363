/*
 * Obtains one large block from DOS, divides it into the editor's buffers, and fills or inverts
 * whole regions of it. allocateWorkMemory comes first, because it sets the segments in WorkMemory
 * on which the other routines rely; while there is no block they do nothing. releaseWorkMemory
 * clears those segments again, so a second release has no effect.
 */
#include "display/page.h"

#include "display/display.h"
#include "display/geometry.h"
#include "display/host_page.h"

namespace tess {
namespace {

constexpr uint8_t dosInterrupt = 0x21;
constexpr uint8_t dosAllocate = 0x48;
constexpr uint8_t dosRelease = 0x49;
constexpr uint32_t bankBytes = 0x10000;

uint32_t linearOf(uint16_t segment) { return pc::Memory::linear(segment, 0); }

// Applies op to every word of count bytes from linear address start.
template <typename Op>
void forEachWord(Display& ed, uint32_t start, uint32_t count, Op op) {
  uint8_t* bytes = ed.pc.memory().span(start, count);
  // Without a direct pointer to the whole range nothing is changed.
  if (!bytes) return;
  for (uint32_t i = 0; i + 1 < count; i += 2) {
    // Words are stored low byte first, as the processor keeps them.
    const auto word = static_cast<uint16_t>(bytes[i] | (bytes[i + 1] << 8));
    const uint16_t result = op(word);
    bytes[i] = static_cast<uint8_t>(result);
    bytes[i + 1] = static_cast<uint8_t>(result >> 8);
  }
}

}  // namespace

int16_t allocateWorkMemory(Display& ed, uint16_t adapter) {
  pc::Registers r;
  r.setAh(dosAllocate);
  r.bx = workMemory::paragraphs;
  ed.pc.interrupt(dosInterrupt, r);
  // On failure WorkMemory keeps its previous contents.
  if (r.carry()) return workMemoryNoMemory;

  WorkMemory& w = ed.display.work;
  w.segment = r.ax;
  // The DMA controller cannot cross a 64 KB physical boundary, so captures start on one.
  w.captureSegment = static_cast<uint16_t>((uint32_t{w.segment} + 0xFFF) & 0xF000);
  // A block at 2345h gives capture segment 3000h and DMA page 3; one that starts on a boundary,
  // such as 3000h, is used from its first byte.
  w.dmaPage = static_cast<uint16_t>(w.captureSegment / 0x1000);
  w.reducedImage = static_cast<uint16_t>(w.segment + workMemory::reducedImageOffset);
  w.undoBuffer = static_cast<uint16_t>(w.segment + workMemory::undoBufferOffset);
  w.overviewImage = static_cast<uint16_t>(w.segment + workMemory::overviewImageOffset);
  w.stripPreview = static_cast<uint16_t>(w.segment + workMemory::stripPreviewOffset);
  w.screenSave = static_cast<uint16_t>(w.segment + workMemory::screenSaveOffset);
  w.scanBuffer = static_cast<uint16_t>(w.captureSegment + workMemory::scanBufferOffset);

  // The block is already held and recorded here, so after workMemoryBadAdapter a call of
  // releaseWorkMemory still frees it.
  if (!setScreenGeometry(ed.display.geometry, adapter)) return workMemoryBadAdapter;
  announcePage(ed);
  return workMemoryReady;
}

void releaseWorkMemory(Display& ed) {
  WorkMemory& w = ed.display.work;
  if (w.segment == 0) return;
  pc::Registers r;
  r.setAh(dosRelease);
  r.es = w.segment;
  ed.pc.interrupt(dosInterrupt, r);
  w = WorkMemory{};
}

void fillPage(Display& ed, uint16_t value) {
  if (ed.display.work.segment == 0) return;
  forEachWord(ed, linearOf(ed.display.work.segment), page::banks * bankBytes, [value](uint16_t) { return value; });
}

// Calling this twice with the same value restores the page; FFFFh swaps black and white.
void invertPage(Display& ed, uint16_t value) {
  if (ed.display.work.segment == 0) return;
  forEachWord(ed, linearOf(ed.display.work.segment), page::banks * bankBytes,
              [value](uint16_t word) { return static_cast<uint16_t>(word ^ value); });
}

void fillCaptureArea(Display& ed) {
  if (ed.display.work.segment == 0) return;
  // The capture area starts less than 64 KB into the block, so this overwrites page rows and,
  // unless the block lies on a boundary, the start of the ReducedImage too.
  ed.pc.memory().fill(linearOf(ed.display.work.captureSegment), 0xFF, 3 * bankBytes);
}

void zeroImageBlocks(Display& ed) {
  if (ed.display.work.segment == 0) return;
  ed.pc.memory().fill(linearOf(ed.display.work.reducedImage), 0x00, 2 * bankBytes);
}

}  // namespace tess
