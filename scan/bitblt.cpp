/*
 * Moves rectangles of 1-bit pixels between the image buffers, the page and the screen. The image
 * functions describe each buffer as a BitImage cut to its region; a drawing or merging call builds
 * a BlockRect, has clipBlock cut it to both sides, and passes transferRows one row finder for the
 * source and one for the destination. Finding addresses row by row lets segmented images and the
 * screen share one copying loop. Saving and restoring the screen works on whole bytes instead,
 * through a single shared buffer, so a later save overwrites an earlier one.
 */
#include "scan/bitblt.h"

#include <algorithm>
#include <cstring>

#include "display/geometry.h"
#include "display/page.h"
#include "ui/editor.h"

namespace tess {
namespace {

constexpr uint32_t segmentBytes = 0x10000;

// Null for a row outside the image, which transferRows takes as a row to skip. An empty BitImage
// has no rows, so a missing buffer yields null throughout.
const uint8_t* imageRow(const pc::Memory& mem, const BitImage& image, int32_t row) {
  if (row < 0 || row >= image.rows) return nullptr;
  return mem.span(image.rowAddress(row), image.rowBytes);
}

uint8_t* imageRow(pc::Memory& mem, const BitImage& image, int32_t row) {
  if (row < 0 || row >= image.rows) return nullptr;
  return mem.span(image.rowAddress(row), image.rowBytes);
}

// Rows are looked up singly because neighbours need not be adjacent in memory: an image can step
// to its next segment between two rows. A null on either side skips that row and the loop goes on.
template <typename SourceRow, typename DestinationRow>
void transferRows(SourceRow sourceRow, DestinationRow destinationRow, const BlockRect& r, Combine combine) {
  for (int32_t i = 0; i < r.height; ++i) {
    const uint8_t* s = sourceRow(r.srcY + i);
    uint8_t* d = destinationRow(r.dstY + i);
    if (s && d) copyBits(s, r.srcX, d, r.dstX, r.width, combine);
  }
}

BitImage stripImage(const Editor& ed, StripSource source) {
  return source == StripSource::scanBuffer ? scanBufferImage(ed) : reducedImage(ed);
}

enum class SaveDirection { toBuffer, toScreen };

// Both directions share this code so that their buffer layout agrees: row i starts at i *
// widthBytes, whether or not it is on the screen. A restore therefore needs the same rectangle as
// its save.
void screenRectRows(Editor& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height,
                    SaveDirection direction) {
  if (ed.display.work.screenSave == 0 || widthBytes <= 0 || height <= 0) return;
  uint8_t* buffer = ed.pc.memory().span(pc::Memory::linear(ed.display.work.screenSave, 0), screenSaveBytes);
  if (!buffer) return;
  const int32_t rowBytes = ed.display.geometry.bytesPerRow;
  // The shift rounds down for negative x too: x = -20 gives byte -3, so from becomes 3 and the
  // first three bytes are left out, their places in the buffer kept.
  const int32_t firstByte = int32_t{x} >> 3;
  const int32_t from = std::max<int32_t>(0, -firstByte);
  const int32_t to = std::min<int32_t>(widthBytes, rowBytes - firstByte);
  for (int32_t i = 0; i < height; ++i) {
    // Rows grow steadily, so the first one that does not fit ends the loop. At 80 bytes a row, 153
    // rows (12240 bytes) fit in 12288.
    if (static_cast<uint32_t>(i + 1) * static_cast<uint32_t>(widthBytes) > screenSaveBytes) break;
    uint8_t* row = screenRow(ed, y + i);
    // A row off the screen leaves its part of the buffer untouched, and later rows keep their
    // places.
    if (!row || from >= to) continue;
    uint8_t* saved = buffer + i * widthBytes + from;
    uint8_t* screen = row + firstByte + from;
    if (direction == SaveDirection::toBuffer)
      std::memcpy(saved, screen, static_cast<size_t>(to - from));
    else
      std::memcpy(screen, saved, static_cast<size_t>(to - from));
  }
}

}  // namespace

int32_t screenWidth(const Editor& ed) { return int32_t{ed.display.geometry.bytesPerRow} * 8; }
// maxY is the last row itself, hence the one added.
int32_t screenRows(const Editor& ed) { return int32_t{ed.display.layout.maxY} + 1; }

uint8_t* screenRow(Editor& ed, int32_t y) {
  // The range is tested on the full 32-bit y, before the cast below could wrap a distant value
  // onto a visible row.
  if (y < 0 || y >= screenRows(ed) || ed.display.geometry.bytesPerRow == 0) return nullptr;
  const uint16_t offset = rowOffset(ed.display, static_cast<int16_t>(y));
  return ed.pc.memory().span(pc::Memory::linear(ed.display.geometry.segment, offset),
                             ed.display.geometry.bytesPerRow);
}

// Segment 0 stands for a buffer that is not there; the empty image returned has no rows to read or
// write.
BitImage pageImage(const Editor& ed) {
  if (ed.display.work.segment == 0) return {};
  return {ed.display.work.segment, page::bytesPerRow, page::rowsPerBank, page::width, page::height};
}

BitImage scanBufferImage(const Editor& ed) {
  const ScanBufferStrip& s = ed.scan.bufferStrip;
  if (ed.display.work.scanBuffer == 0 || s.lineBytes == 0) return {};
  // The division matches linesPerBlock in the capture code: 105-byte lines give 624 to a segment.
  // The cap matters for one-byte lines, where 65536 would not fit in 16 bits.
  const auto perSegment = static_cast<uint16_t>(std::min<uint32_t>(segmentBytes / s.lineBytes, 0xFFFF));
  return {ed.display.work.scanBuffer, s.lineBytes, perSegment, int32_t{s.lineBytes} * 8,
          std::min<int32_t>(s.lines, perSegment)};
}

BitImage reducedImage(const Editor& ed) {
  const ReducedImageGeometry& g = ed.scan.reduced;
  if (ed.display.work.reducedImage == 0 || g.rowBytes == 0) return {};
  const auto capacity = static_cast<uint16_t>(std::min<uint32_t>(segmentBytes / g.rowBytes, 0xFFFF));
  // A rowsPerSegment of 0 means as many rows as fit. A larger figure than fits is cut, so that no
  // row runs past its segment's end: 80-byte rows allow 819 in each, 1638 in the two.
  const uint16_t perSegment = g.rowsPerSegment == 0 ? capacity : std::min(g.rowsPerSegment, capacity);
  return {ed.display.work.reducedImage, g.rowBytes, perSegment,
          std::min<int32_t>(g.width, int32_t{g.rowBytes} * 8),
          std::min<int32_t>(g.rows, int32_t{perSegment} * reducedImageSegments)};
}

BitImage stripPreviewImage(const Editor& ed) {
  const StripPreviewGeometry& p = ed.scan.preview;
  // Rounds up to whole bytes: a width of 316 takes 40 bytes, and the region then holds 10240 / 40
  // = 256 rows.
  const auto rowBytes = static_cast<uint16_t>((p.width + 7) / 8);
  if (ed.display.work.stripPreview == 0 || rowBytes == 0) return {};
  // With 0xFFFF rows per segment rowAddress never steps on, since the region's size already limits
  // the rows to far fewer.
  return {ed.display.work.stripPreview, rowBytes, 0xFFFF, p.width,
          std::min<int32_t>(p.rows, static_cast<int32_t>(stripPreviewBytes / rowBytes))};
}

BitImage overviewImage(const Editor& ed) {
  constexpr uint16_t rowBytes = 40;
  if (ed.display.work.overviewImage == 0) return {};
  // 316 pixels end halfway through the fortieth byte, so the last four bits of a row lie outside
  // the image.
  return {ed.display.work.overviewImage, rowBytes, 0xFFFF, 316,
          std::min<int32_t>(ed.scan.overviewRows, static_cast<int32_t>(overviewImageBytes / rowBytes))};
}

void drawPreviewRegion(Editor& ed, int16_t x, int16_t y, int16_t width, int16_t height, int16_t previewX,
                       int16_t previewY, Combine combine) {
  // Recorded as passed in, before any cutting, and so even when nothing ends up drawn.
  ed.scan.transfer.sourceX = previewX;
  ed.scan.transfer.sourceY = previewY;
  const BitImage preview = stripPreviewImage(ed);
  BlockRect r{previewX,
              previewY,
              x,
              y,
              std::min<int32_t>(width, preview.width),
              std::min<int32_t>(height, preview.rows)};
  if (!clipBlock(r, preview.width, preview.rows, screenWidth(ed), screenRows(ed))) return;
  auto& mem = ed.pc.memory();
  transferRows([&](int32_t row) { return imageRow(static_cast<const pc::Memory&>(mem), preview, row); },
               [&](int32_t row) { return screenRow(ed, row); }, r, combine);
}

void drawImageRegion(Editor& ed, int16_t x, int16_t y, int16_t width, int16_t height, int16_t sourceX,
                     int16_t sourceY, ImageSource source) {
  const BitImage image = source == ImageSource::page         ? pageImage(ed)
                         : source == ImageSource::scanBuffer ? scanBufferImage(ed)
                                                             : reducedImage(ed);
  // The limits are those of the whole image, not of the clipped block; drawing from the page
  // leaves the earlier values in place.
  if (source != ImageSource::page) {
    ed.scan.transfer.widthLimit = static_cast<uint16_t>(image.width);
    ed.scan.transfer.height = static_cast<uint16_t>(image.rows);
  }
  // Raising a negative source position to 0 leaves the destination and size alone: a sourceX of -8
  // shows column 0 at x, not at x + 8.
  BlockRect r{std::max<int32_t>(sourceX, 0), std::max<int32_t>(sourceY, 0), x, y, width, height};
  if (!clipBlock(r, image.width, image.rows, screenWidth(ed), screenRows(ed))) return;
  auto& mem = ed.pc.memory();
  transferRows([&](int32_t row) { return imageRow(static_cast<const pc::Memory&>(mem), image, row); },
               [&](int32_t row) { return screenRow(ed, row); }, r, Combine::replace);
}

void mergeIntoPage(Editor& ed, int16_t sourceX, int16_t sourceY, int16_t pageX, int16_t pageY, int16_t width,
                   int16_t height, Combine combine, StripSource source, int16_t fineX, int16_t fineY) {
  const int32_t f = ed.app.overviewRowFactor;
  // The products are formed in 32 bits because 16-bit positions can outgrow their type when
  // scaled. For sourceX 10, fineX 3, pageX 20 and width 5, source pixels 43 to 62 go to page
  // pixels 80 to 99. The fine offsets shift the source alone, so the page side stays on whole
  // overview units.
  BlockRect r{int32_t{sourceX} * 4 + fineX, int32_t{sourceY} * f + fineY, int32_t{pageX} * 4,
              int32_t{pageY} * f,           int32_t{width} * 4,           int32_t{height} * f};
  const BitImage from = stripImage(ed, source);
  const BitImage to = pageImage(ed);
  if (!clipBlock(r, from.width, from.rows, to.width, to.rows)) return;
  auto& mem = ed.pc.memory();
  // The const cast selects the read-only imageRow for the source; the destination uses the
  // writable one.
  transferRows([&](int32_t row) { return imageRow(static_cast<const pc::Memory&>(mem), from, row); },
               [&](int32_t row) { return imageRow(mem, to, row); }, r, combine);
}

void saveScreenRect(Editor& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height) {
  screenRectRows(ed, x, y, widthBytes, height, SaveDirection::toBuffer);
}

// Has to follow a saveScreenRect of the same rectangle with no other save between them, as the
// buffer keeps no record of what it holds.
void restoreScreenRect(Editor& ed, int16_t x, int16_t y, int16_t widthBytes, int16_t height) {
  screenRectRows(ed, x, y, widthBytes, height, SaveDirection::toScreen);
}

}  // namespace tess
