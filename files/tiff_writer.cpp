#include "files/tiff_writer.h"

#include <array>

#include "files/detail/tiff_tags.h"

namespace tess {
namespace {

constexpr uint32_t stripArrayOffset = 242;  // right after the directory and its link

class HeaderBlock {
 public:
  explicit HeaderBlock(uint32_t size) : size_(size) {}
  const uint8_t* data() const { return bytes_.data(); }
  uint32_t size() const { return size_; }

  void put8(uint32_t at, uint8_t v) { bytes_[at] = v; }
  void put16(uint32_t at, uint32_t v) {
    bytes_[at] = static_cast<uint8_t>(v);
    bytes_[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  void put32(uint32_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  }
  // The next directory slot. A SHORT value sits in the low two bytes of the field;
  // tag 285 is typed SHORT all the same and carries all 32 bits.
  void entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    const uint32_t at = tiff::directoryOffset + 2 + tiff::entrySize * entries_++;
    put16(at, tag);
    put16(at + 2, type);
    put32(at + 4, count);
    put32(at + 8, value);
  }

 private:
  // Large enough for a whole page's rows; zero-filled as the Part's work area was.
  std::array<uint8_t, tiffHeaderBytes(page::height)> bytes_{};
  uint32_t size_;
  uint32_t entries_ = 0;
};

}  // namespace

bool encodeTiffImage(const pc::Memory& memory, const PageRect& rect, uint32_t pageTagValue, ByteSink& out) {
  if (!fitsPage(rect)) return false;
  const uint32_t rows = rect.rows, rowBytes = rect.rowBytes();
  const uint32_t h = tiffHeaderBytes(rect.rows);
  const uint32_t countsAt = stripArrayOffset + 4 * rows;
  const uint32_t xResAt = stripArrayOffset + 8 * rows, yResAt = xResAt + 8;

  HeaderBlock b(h);
  for (uint32_t i = 0; i < sizeof tiff::header; ++i) b.put8(i, tiff::header[i]);
  b.put16(tiff::directoryOffset, 19);
  using namespace tiff;
  // A single strip's offset and byte count fit in the fields themselves.
  const bool one = rows == 1;
  b.entry(subfileType, typeShort, 1, 1);
  b.entry(imageWidth, typeShort, 1, rect.widthPixels);
  b.entry(imageLength, typeShort, 1, rows);
  b.entry(bitsPerSample, typeShort, 1, 1);
  b.entry(compression, typeShort, 1, 1);
  b.entry(photometric, typeShort, 1, 1);  // a set bit is white, as in the page
  b.entry(thresholding, typeShort, 1, 1);
  b.entry(fillOrder, typeShort, 1, 1);
  b.entry(stripOffsets, typeLong, rows, one ? h : stripArrayOffset);
  b.entry(orientation, typeShort, 1, 1);
  b.entry(samplesPerPixel, typeShort, 1, 1);
  b.entry(rowsPerStrip, typeLong, 1, 1);
  b.entry(stripByteCounts, typeLong, rows, one ? rowBytes : countsAt);
  b.entry(minSampleValue, typeShort, 1, 0);
  b.entry(maxSampleValue, typeShort, 1, 1);
  b.entry(xResolution, typeRational, 1, xResAt);
  b.entry(yResolution, typeRational, 1, yResAt);
  b.entry(planarConfiguration, typeShort, 1, 1);
  b.entry(pageTag, typeShort, 1, pageTagValue);
  // The arrays are written even for one row, where nothing points at them.
  for (uint32_t i = 0; i < rows; ++i) {
    b.put32(stripArrayOffset + 4 * i, h + rowBytes * i);
    b.put32(countsAt + 4 * i, rowBytes);
  }
  // 300 dots per inch both ways; without a ResolutionUnit inches apply.
  for (uint32_t at : {xResAt, yResAt}) {
    b.put32(at, 300);
    b.put32(at + 4, 1);
  }
  if (!out.writeAll(b.data(), b.size())) return false;

  PageRowSource source(memory, rect);
  std::array<uint8_t, page::bytesPerRow> row;
  for (uint32_t i = 0; i < rows; ++i) {
    source.readRow(row.data());
    if (!out.writeAll(row.data(), rowBytes)) return false;
  }
  return true;
}

}  // namespace tess
