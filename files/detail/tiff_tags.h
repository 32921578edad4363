#pragma once
#include <cstdint>

// The TIFF fields the editor writes and reads.
namespace tess::tiff {

constexpr uint8_t header[8] = {0x49, 0x49, 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00};  // "II", 42, IFD at 8
constexpr uint32_t directoryOffset = 8;
constexpr uint32_t entrySize = 12;

enum Type : uint16_t { typeShort = 3, typeLong = 4, typeRational = 5 };

enum Tag : uint16_t {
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
};

}  // namespace tess::tiff
