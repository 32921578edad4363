#include "host/recovery_image.h"

#include <algorithm>
#include <cstring>

#include "pc/memory.h"

namespace host {

void PageImage::composeRow(uint32_t row, uint8_t* out) const {
  const std::size_t rowBytes = fileRowBytes();
  std::memcpy(out, memory + layout.rowAddress(row), rowBytes);
  if (!screen) return;
  const pc::ViewOnScreen& v = screen->view;
  if (row < v.pageRow || row - v.pageRow >= v.height || v.pageColumnByte >= rowBytes) return;
  const std::size_t count = std::min<std::size_t>(v.widthBytes, rowBytes - v.pageColumnByte);
  std::memcpy(out + v.pageColumnByte, screen->bytes.data() + std::size_t{v.widthBytes} * (row - v.pageRow), count);
}

void PageImage::compose(uint8_t* out) const {
  for (uint32_t row = 0; row < layout.height; ++row) composeRow(row, out + fileRowBytes() * row);
}

bool PageImage::blank() const {
  uint8_t row[maxRowBytes];
  for (uint32_t r = 0; r < layout.height; ++r) {
    composeRow(r, row);
    if (!pictureBlank(row, fileRowBytes(), layout.width, 1)) return false;
  }
  return true;
}

uint64_t pictureChecksum(const uint8_t* picture, std::size_t size) {
  uint64_t h = 0xcbf29ce484222325u;
  for (std::size_t i = 0; i < size; ++i) {
    h ^= picture[i];
    h *= 0x100000001b3u;
  }
  return h;
}

bool pictureBlank(const uint8_t* picture, std::size_t rowBytes, uint16_t width, uint16_t height) {
  const std::size_t fullBytes = width / 8u;
  const uint8_t lastMask = static_cast<uint8_t>(0xFF00u >> (width % 8u));
  for (std::size_t row = 0; row < height; ++row) {
    const uint8_t* p = picture + rowBytes * row;
    // A row at a time without an early exit, which the compiler turns into wide ANDs.
    uint8_t all = 0xFF;
    for (std::size_t i = 0; i < fullBytes; ++i) all &= p[i];
    if (all != 0xFF) return false;
    if (lastMask && (p[fullBytes] & lastMask) != lastMask) return false;
  }
  return true;
}

namespace {

// Baseline tags, in the order the editor writes them.
enum : uint16_t {
  subfileType = 255,
  imageWidth = 256,
  imageLength = 257,
  bitsPerSample = 258,
  compression = 259,
  photometric = 262,
  thresholding = 263,
  fillOrder = 266,
  stripOffsets = 273,
  orientation = 274,
  samplesPerPixel = 277,
  rowsPerStrip = 278,
  stripByteCounts = 279,
  minSampleValue = 280,
  maxSampleValue = 281,
  xResolution = 282,
  yResolution = 283,
  planarConfiguration = 284,
};
enum : uint16_t { typeShort = 3, typeLong = 4, typeRational = 5 };
constexpr uint32_t directoryOffset = 8;
constexpr uint16_t entryCount = 18;
constexpr uint32_t stripArrayOffset = directoryOffset + 2 + 12 * entryCount + 4;

void put16(std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}

}  // namespace

std::vector<uint8_t> tiffHeader(uint16_t width, uint16_t height, uint16_t dpi) {
  const uint32_t rows = height, rowBytes = (width + 7u) / 8u;
  const uint32_t countsAt = stripArrayOffset + 4 * rows;
  const uint32_t xResAt = countsAt + 4 * rows, yResAt = xResAt + 8;
  const uint32_t size = yResAt + 8;
  std::vector<uint8_t> b(size, 0);
  b[0] = 'I';
  b[1] = 'I';
  put16(b, 2, 42);
  put32(b, 4, directoryOffset);
  put16(b, directoryOffset, entryCount);
  uint32_t at = directoryOffset + 2;
  const bool one = rows == 1;
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    put16(b, at, tag);
    put16(b, at + 2, type);
    put32(b, at + 4, count);
    put32(b, at + 8, value);
    at += 12;
  };
  entry(subfileType, typeShort, 1, 1);
  entry(imageWidth, typeShort, 1, width);
  entry(imageLength, typeShort, 1, rows);
  entry(bitsPerSample, typeShort, 1, 1);
  entry(compression, typeShort, 1, 1);
  entry(photometric, typeShort, 1, 1);  // a set bit is white
  entry(thresholding, typeShort, 1, 1);
  entry(fillOrder, typeShort, 1, 1);
  entry(stripOffsets, typeLong, rows, one ? size : stripArrayOffset);
  entry(orientation, typeShort, 1, 1);
  entry(samplesPerPixel, typeShort, 1, 1);
  entry(rowsPerStrip, typeLong, 1, 1);
  entry(stripByteCounts, typeLong, rows, one ? rowBytes : countsAt);
  entry(minSampleValue, typeShort, 1, 0);
  entry(maxSampleValue, typeShort, 1, 1);
  entry(xResolution, typeRational, 1, xResAt);
  entry(yResolution, typeRational, 1, yResAt);
  entry(planarConfiguration, typeShort, 1, 1);
  // The link to the next directory stays 0.
  for (uint32_t i = 0; i < rows; ++i) {
    put32(b, stripArrayOffset + 4 * i, size + rowBytes * i);
    put32(b, countsAt + 4 * i, rowBytes);
  }
  for (uint32_t r : {xResAt, yResAt}) {
    put32(b, r, dpi ? dpi : 300);
    put32(b, r + 4, 1);
  }
  return b;
}

}  // namespace host
