/*
 * Makes smaller one-bit copies of the page, and a quarter-width preview of a scan strip or of the
 * reduced image. The three makers share one path: work out the bytes per output row, get a RowSink
 * from sinkFor, then walk the source rows and let packRow write the pixels that a small picker
 * function selects. Afterwards they store the row count, and for the reduced image its whole
 * layout, in ed.scan.
 */
#include "scan/reduced_image.h"

#include <algorithm>
#include <array>

#include "display/page.h"
#include "ui/editor.h"

namespace tess {
namespace {

constexpr uint32_t segmentBytes = 0x10000;
constexpr int16_t maxThinFactor = 10;
constexpr uint16_t fewestPreviewLines = 9;

// Where packed rows go: a region of one or more 64 KB segments, rows never straddling
// one, and never past the region's capacity.
struct RowSink {
  BitImage image;
  int32_t capacityRows = 0;
  int32_t rows = 0;

  // Hands out the next output row and counts it, so rows is also the number the makers record
  // afterwards. Null at full capacity ends the caller's loop.
  uint8_t* next(pc::Memory& mem) {
    if (rows >= capacityRows) return nullptr;
    return mem.span(image.rowAddress(rows++), image.rowBytes);
  }
};

RowSink sinkFor(uint16_t segment, uint16_t rowBytes, uint32_t regionBytes, int32_t segments) {
  // Rounding down keeps whole rows in a segment: 79-byte rows fit 829 times in 65536 bytes and the
  // last 45 bytes stay unused. rowBytes must not be 0 here.
  const uint32_t perSegment = std::min<uint32_t>(segmentBytes, regionBytes) / rowBytes;
  RowSink sink;
  sink.image = {segment, rowBytes, static_cast<uint16_t>(std::min<uint32_t>(perSegment, 0xFFFF)), 0, 0};
  sink.capacityRows = static_cast<int32_t>(perSegment) * segments;
  return sink;
}

// Packs the source pixels the picker chooses, 8 to a byte from bit 7; a last partial
// byte keeps its pixels from bit 7 down with zero bits below.
template <typename Pick>
void packRow(const uint8_t* source, uint8_t* out, int32_t count, Pick pick) {
  uint8_t value = 0;
  int32_t bits = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Called once per output pixel in rising order, so a picker may keep its own position between
    // calls and ignore the index.
    const int32_t x = pick(i);
    value = static_cast<uint8_t>((value << 1) | ((source[x >> 3] >> (7 - (x & 7))) & 1));
    if (++bits == 8) {
      *out++ = value;
      value = 0;
      bits = 0;
    }
  }
  // With 13 pixels, 5 are left over and move up by 3 bits. When the count is a multiple of 8
  // nothing more is written, which keeps the output inside its row.
  if (bits != 0) *out = static_cast<uint8_t>(value << (8 - bits));
}

void clearRegion(Editor& ed, uint16_t segment, uint32_t bytes) {
  ed.pc.memory().fill(pc::Memory::linear(segment, 0), 0x00, bytes);
}

void recordReduced(Editor& ed, const RowSink& sink, int32_t width) {
  ReducedImageGeometry& g = ed.scan.reduced;
  g.rows = static_cast<uint16_t>(sink.rows);
  g.width = static_cast<uint16_t>(width);
  g.rowBytes = sink.image.rowBytes;
  g.rowsPerSegment = sink.image.rowsPerSegment;
  g.segmentBytes = static_cast<uint16_t>(uint32_t{sink.image.rowsPerSegment} * sink.image.rowBytes);
}

}  // namespace

int16_t makeDecimatedCopy(Editor& ed, int16_t xFactor, int16_t yFactor, DecimateTarget target) {
  if (xFactor == 1 && yFactor == 1) return 0;
  if (xFactor < 1 || yFactor < 1) return 0;
  const BitImage pageBits = pageImage(ed);
  if (pageBits.rows == 0) return 0;
  const bool toOverview = target == DecimateTarget::overviewImage;
  const uint16_t segment = toOverview ? ed.display.work.overviewImage : ed.display.work.reducedImage;
  clearRegion(ed, segment, toOverview ? overviewImageBytes : segmentBytes);

  // Both this and count round up so that a last partial step still has a sample: 1264 pixels at
  // factor 3 give 422 samples, the last from pixel 1263, in 53 bytes.
  const auto rowBytes = static_cast<uint16_t>((page::bytesPerRow + xFactor - 1) / xFactor);
  RowSink sink = toOverview ? sinkFor(segment, rowBytes, overviewImageBytes, 1)
                            : sinkFor(segment, rowBytes, segmentBytes, reducedImageSegments);
  const int32_t count = (page::width + xFactor - 1) / xFactor;
  auto& mem = ed.pc.memory();
  for (int32_t r = 0; r < page::height; r += yFactor) {
    uint8_t* out = sink.next(mem);
    const uint8_t* in = mem.span(pageBits.rowAddress(r), page::bytesPerRow);
    if (!out || !in) break;
    int32_t x = 0;
    packRow(in, out, count, [&](int32_t) {
      const int32_t at = x;
      x += xFactor;
      return at;
    });
  }
  if (toOverview)
    ed.scan.overviewRows = static_cast<uint16_t>(sink.rows);
  else
    recordReduced(ed, sink, page::width / xFactor);
  return -1;
}

int16_t makeThinnedCopy(Editor& ed, int16_t xFactor, int16_t yFactor) {
  if (xFactor > maxThinFactor && yFactor > maxThinFactor) return 0;
  // A factor of 1 would drop every pixel or row.
  if (xFactor < 2 || yFactor < 2) return 0;
  const BitImage pageBits = pageImage(ed);
  if (pageBits.rows == 0) return 0;
  const uint16_t segment = ed.display.work.reducedImage;
  clearRegion(ed, segment, segmentBytes);

  // A factor of at least 2 keeps this above 0, as sinkFor needs. Factor 2 gives 632 pixels and 79
  // bytes.
  const int32_t width = thinnedWidth(xFactor);
  const auto rowBytes = static_cast<uint16_t>((width + 7) / 8);
  RowSink sink = sinkFor(segment, rowBytes, segmentBytes, reducedImageSegments);
  auto& mem = ed.pc.memory();
  int32_t keptRows = 0;
  for (int32_t r = 0; r < page::height; ++r) {
    // yFactor - 1 rows are kept, then one is dropped: factor 4 keeps rows 0 to 2 and drops row 3.
    if (keptRows == yFactor - 1) {
      keptRows = 0;
      continue;
    }
    ++keptRows;
    // A page too large for the 128 KB loses its last rows rather than overrun the
    // OverviewImage above.
    uint8_t* out = sink.next(mem);
    const uint8_t* in = mem.span(pageBits.rowAddress(r), page::bytesPerRow);
    if (!out || !in) break;
    int32_t x = 0;
    int32_t run = 0;
    packRow(in, out, width, [&](int32_t) {
      // The drop happens at the start of the pick after a full run, so factor 3 picks 0, 1, 3, 4,
      // 6, 7.
      if (run == xFactor - 1) {
        ++x;
        run = 0;
      }
      ++run;
      return x++;
    });
  }
  recordReduced(ed, sink, width);
  return -1;
}

int16_t makeStripPreview(Editor& ed, StripSource source) {
  const BitImage from = source == StripSource::scanBuffer ? scanBufferImage(ed) : reducedImage(ed);
  if (source == StripSource::scanBuffer && ed.scan.bufferStrip.lines <= fewestPreviewLines) return 0;
  // A factor of 0 would keep the row loop below from advancing.
  const int32_t f = std::max<int32_t>(ed.app.overviewRowFactor, 1);
  const int32_t width = from.width / 4;
  StripPreviewGeometry& p = ed.scan.preview;
  p.width = static_cast<uint16_t>(width);
  // Cleared before the early exit below, so that a preview that cannot be built reads as empty and
  // not as the last one.
  p.rows = 0;
  const auto rowBytes = static_cast<uint16_t>((width + 7) / 8);
  if (rowBytes == 0 || ed.display.work.stripPreview == 0) return -1;
  RowSink sink = sinkFor(ed.display.work.stripPreview, rowBytes, stripPreviewBytes, 1);
  auto& mem = ed.pc.memory();
  for (int32_t r = 0; r < from.rows; r += f) {
    uint8_t* out = sink.next(mem);
    const uint8_t* in = mem.span(from.rowAddress(r), from.rowBytes);
    if (!out || !in) break;
    int32_t x = 0;
    packRow(in, out, width, [&](int32_t) {
      const int32_t at = x;
      x += 4;
      return at;
    });
  }
  p.rows = static_cast<uint16_t>(sink.rows);
  return -1;
}

void setReducedImageGeometry(Editor& ed, uint16_t rows, uint16_t width, uint16_t segmentBytesValue,
                             uint16_t rowBytes, uint16_t rowsPerSegment) {
  // The parameters come in another order than the struct's fields: the segment's byte count is
  // third there but last in the record.
  ed.scan.reduced = {rows, width, rowBytes, rowsPerSegment, segmentBytesValue};
}

}  // namespace tess
