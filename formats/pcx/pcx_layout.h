#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The layout of PCX files: a 128-byte header, then each row's plane lines, run-length
// encoded (C0h + n and a byte: n of it; a byte below C0h: itself), and after the rows
// of an eight-bit picture optionally a 256-colour palette.
namespace tess::pcx {

constexpr std::size_t headerBytes = 128;

// Byte offsets in the header; the words are little-endian.
enum Field : std::size_t {
  manufacturer = 0,  // always 0Ah
  version = 1,       // 2: a palette for EGA-less adapters, 5: with the 256-colour palette
  encoding = 2,      // 1: run-length encoded
  bitsPerPixel = 3,  // of one plane
  xMin = 4,          // the picture's corners, inclusive
  yMin = 6,
  xMax = 8,
  yMax = 10,
  horizontalDpi = 12,  // the screen's, not the picture's
  verticalDpi = 14,
  palette = 16,  // 16 colours of red, green, blue
  planes = 65,
  bytesPerLine = 66,  // of one plane line
  paletteInfo = 68,
  screenWidth = 70,  // the editor puts the row count here
};

constexpr uint8_t manufacturerByte = 0x0A;
constexpr uint8_t runLengthEncoded = 1;
constexpr uint8_t runMark = 0xC0;  // a byte of at least C0h is a count: C0h + n
constexpr uint8_t maxRun = 0x3F;
// The 256 colours after an eight-bit picture's rows follow this byte.
constexpr uint8_t colourPaletteMark = 0x0C;
constexpr std::size_t colourPaletteBytes = 768;

// The sixteen standard EGA colours, black first: the palette the colour adapters
// write, and the one a reader takes for several planes when a file has none.
constexpr std::array<uint8_t, 48> egaPalette = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0x00, 0x00, 0xAA,
    0x00, 0xAA, 0xAA, 0xAA, 0x00, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55, 0x55, 0xFF, 0x55, 0xFF,
    0x55, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF,
};

}  // namespace tess::pcx
