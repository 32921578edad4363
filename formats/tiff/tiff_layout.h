#pragma once
#include <cstdint>
#include <optional>

// The layout of the editor's TIFF files: an uncompressed one-bit picture, one strip per
// row, a set bit white. A header block (file header, one directory, the strip offset
// and byte count arrays, the two resolutions) is followed by the rows. Data and inline
// code only, with no state, so that the host's recovery copies are laid out by the
// same code as the editor's saves and the editor's reader takes both.
namespace tess::tiff {

constexpr uint8_t header[8] = {0x49, 0x49, 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00};  // "II", 42, IFD at 8
constexpr uint32_t directoryOffset = 8;
constexpr uint32_t entrySize = 12;

// The version number after the byte order, in every TIFF file.
constexpr uint16_t magic = 42;

enum Type : uint16_t { typeShort = 3, typeLong = 4, typeRational = 5 };

// The baseline tags the editor writes, and those a reader of other programs' files
// looks at besides.
enum Tag : uint16_t {
  newSubfileType = 254,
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
  // A private field that carries pageTagValue from file to file.
  pageTag = 285,
  resolutionUnit = 296,
  tileWidth = 322,
  tileLength = 323,
  tileOffsets = 324,
  tileByteCounts = 325,
};

// Values of the fields.
enum Photometric : uint16_t { whiteIsZero = 0, blackIsZero = 1 };
enum Compression : uint16_t { uncompressed = 1 };
enum FillOrder : uint16_t { highBitFirst = 1 };
enum ResolutionUnit : uint16_t { noUnit = 1, inch = 2, centimetre = 3 };

// What a header block says. The editor always carries its pageTagValue; a writer that
// has none leaves the field out, so that reading the file keeps the reader's value.
struct HeaderFields {
  uint16_t widthPixels = 0;
  uint16_t rows = 0;
  uint16_t dpi = 300;
  std::optional<uint32_t> pageTag;

  constexpr uint32_t rowBytes() const { return (widthPixels + 7u) / 8u; }
  constexpr uint16_t entries() const { return pageTag ? 19 : 18; }
  // Right after the directory and its link to the next one (none).
  constexpr uint32_t stripArrayOffset() const { return directoryOffset + 2 + entrySize * entries() + 4; }
  constexpr uint32_t countsOffset() const { return stripArrayOffset() + 4u * rows; }
  constexpr uint32_t xResolutionOffset() const { return countsOffset() + 4u * rows; }
  // The whole block, which the first row follows.
  constexpr uint32_t headerBytes() const { return xResolutionOffset() + 16; }
};

// Lays the header block out in `out`, headerBytes() bytes that the caller has
// zero-filled. Writes nothing else, so it may run on memory made ready beforehand.
inline void layOutHeader(const HeaderFields& f, uint8_t* out) {
  auto put16 = [out](uint32_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&put16](uint32_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  for (uint32_t i = 0; i < sizeof header; ++i) out[i] = header[i];
  put16(directoryOffset, f.entries());
  uint32_t at = directoryOffset + 2;
  // A SHORT value sits in the low two bytes of the field; tag 285 is typed SHORT all
  // the same and carries all 32 bits.
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    put16(at, tag);
    put16(at + 2, type);
    put32(at + 4, count);
    put32(at + 8, value);
    at += entrySize;
  };
  const uint32_t rows = f.rows, rowBytes = f.rowBytes(), h = f.headerBytes();
  const uint32_t xResAt = f.xResolutionOffset(), yResAt = xResAt + 8;
  // A single strip's offset and byte count fit in the fields themselves.
  const bool one = rows == 1;
  entry(subfileType, typeShort, 1, 1);
  entry(imageWidth, typeShort, 1, f.widthPixels);
  entry(imageLength, typeShort, 1, rows);
  entry(bitsPerSample, typeShort, 1, 1);
  entry(compression, typeShort, 1, 1);
  entry(photometric, typeShort, 1, 1);  // a set bit is white, as in the page
  entry(thresholding, typeShort, 1, 1);
  entry(fillOrder, typeShort, 1, 1);
  entry(stripOffsets, typeLong, rows, one ? h : f.stripArrayOffset());
  entry(orientation, typeShort, 1, 1);
  entry(samplesPerPixel, typeShort, 1, 1);
  entry(rowsPerStrip, typeLong, 1, 1);
  entry(stripByteCounts, typeLong, rows, one ? rowBytes : f.countsOffset());
  entry(minSampleValue, typeShort, 1, 0);
  entry(maxSampleValue, typeShort, 1, 1);
  entry(xResolution, typeRational, 1, xResAt);
  entry(yResolution, typeRational, 1, yResAt);
  entry(planarConfiguration, typeShort, 1, 1);
  if (f.pageTag) entry(pageTag, typeShort, 1, *f.pageTag);
  // The arrays are written even for one row, where nothing points at them.
  for (uint32_t i = 0; i < rows; ++i) {
    put32(f.stripArrayOffset() + 4 * i, h + rowBytes * i);
    put32(f.countsOffset() + 4 * i, rowBytes);
  }
  // Without a ResolutionUnit inches apply.
  for (uint32_t r : {xResAt, yResAt}) {
    put32(r, f.dpi);
    put32(r + 4, 1);
  }
}

}  // namespace tess::tiff
