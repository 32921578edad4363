// PCX with one bit a pixel in one to four planes, or eight bits in one plane (with
// the 256-colour palette after the rows) or three or four (red, green, blue): a
// 128-byte header (0Ah, version,
// encoding, bits per pixel, the picture's corners, a 16-colour palette, planes and
// bytes per plane line), then each row's plane lines run-length encoded (C0h + n and
// a byte: n of it; a byte below C0h: itself). One plane takes the colours of the
// first two palette entries (black and white when they are equal, as some programs
// leave them); several planes make an index into the palette, or into the standard
// EGA colours when the file has none. The header's resolution is the screen's, not
// the picture's, and is not kept.
#include <algorithm>
#include <array>

#include "formats/detail/byte_reader.h"
#include "formats/pcx/pcx_layout.h"
#include "formats/readers.h"

namespace formats {

namespace {

// One scan line of all planes, run-length decoded; a run may not reach into the next.
// False when the file ends first.
bool decodeScan(ByteReader& in, std::vector<uint8_t>& scan, bool encoded) {
  std::size_t at = 0;
  while (at < scan.size()) {
    uint8_t b = in.u8();
    std::size_t count = 1;
    if (encoded && b >= tess::pcx::runMark) {
      count = b & tess::pcx::maxRun;
      b = in.u8();
    }
    count = std::min(count, scan.size() - at);
    if (in.ranOut()) return false;
    std::fill_n(scan.begin() + static_cast<std::ptrdiff_t>(at), count, b);
    at += count;
  }
  return true;
}

sys::Result<Picture> readEightBit(ByteReader& in, std::span<const uint8_t> bytes, int width, int height, int planes,
                     std::size_t lineBytes, bool encoded) {
  // The 256 colours follow the rows, after a byte 0Ch; without them the bytes are greys.
  std::array<uint8_t, 256> greys{};
  for (int i = 0; i < 256; ++i) greys[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
  constexpr std::size_t markedPalette = tess::pcx::colourPaletteBytes + 1;
  if (planes == 1 && bytes.size() >= tess::pcx::headerBytes + markedPalette &&
      bytes[bytes.size() - markedPalette] == tess::pcx::colourPaletteMark) {
    const uint8_t* pal = bytes.data() + bytes.size() - tess::pcx::colourPaletteBytes;
    for (int i = 0; i < 256; ++i) greys[static_cast<std::size_t>(i)] = luminance(pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]);
  }
  sys::Result<Picture> blank = blankGrey(width, height);
  if (!blank) return blank.failure();
  Picture p = std::move(blank.value());
  std::vector<uint8_t> scan(lineBytes * static_cast<std::size_t>(planes));
  for (int y = 0; y < height; ++y) {
    if (!decodeScan(in, scan, encoded)) return endsEarly();
    uint8_t* out = p.greyRow(y);
    for (int x = 0; x < width; ++x) {
      const auto at = static_cast<std::size_t>(x);
      out[x] = planes == 1 ? greys[scan[at]] : luminance(scan[at], scan[lineBytes + at], scan[2 * lineBytes + at]);
    }
  }
  lineArtIfBlackAndWhite(p);
  return p;
}

}  // namespace

sys::Result<Picture> readPcx(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  const std::span<const uint8_t> header = in.take(tess::pcx::headerBytes);
  if (in.ranOut()) return endsEarly();
  const uint8_t* h = header.data();
  if (h[tess::pcx::manufacturer] != tess::pcx::manufacturerByte) return sys::fail("not a PCX picture");
  const int bitsPerPixel = h[tess::pcx::bitsPerPixel];
  const int planes = h[tess::pcx::planes];
  const bool eightBit = bitsPerPixel == 8 && (planes == 1 || planes == 3 || planes == 4);
  if (!eightBit && (bitsPerPixel != 1 || planes < 1 || planes > 4))
    return sys::fail("unsupported PCX: " + std::to_string(bitsPerPixel) + " bits per pixel in " + std::to_string(planes) +
                " planes");
  auto word = [h](int at) { return static_cast<int>(h[at] | h[at + 1] << 8); };
  const int width = word(tess::pcx::xMax) - word(tess::pcx::xMin) + 1;
  const int height = word(tess::pcx::yMax) - word(tess::pcx::yMin) + 1;
  const std::size_t lineBytes = static_cast<std::size_t>(word(tess::pcx::bytesPerLine));
  if (const sys::Status size = checkSize(width, height); !size) return size.failure();
  if (lineBytes * (eightBit ? 1 : 8) < static_cast<std::size_t>(width))
    return sys::fail("broken PCX header: the plane lines are too short");
  const bool encoded = h[tess::pcx::encoding] == tess::pcx::runLengthEncoded;
  // A run byte pair makes at most 63 bytes.
  if (in.left() < lineBytes * static_cast<std::size_t>(planes) * static_cast<std::size_t>(height) / (encoded ? 32 : 1))
    return endsEarly();
  if (eightBit) return readEightBit(in, bytes, width, height, planes, lineBytes, encoded);

  // The grey of every palette index the planes can make.
  std::array<uint8_t, 48> palette;
  std::copy_n(h + tess::pcx::palette, palette.size(), palette.begin());
  if (planes > 1 && std::all_of(palette.begin(), palette.end(), [](uint8_t v) { return v == 0; }))
    palette = tess::pcx::egaPalette;
  if (planes == 1 && std::equal(palette.begin(), palette.begin() + 3, palette.begin() + 3)) {
    std::fill_n(palette.begin(), 3, 0x00);
    std::fill_n(palette.begin() + 3, 3, 0xFF);
  }
  std::array<uint8_t, 16> greys{};
  bool lineArt = true;
  for (int i = 0; i < (1 << planes); ++i) {
    greys[i] = luminance(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
    lineArt = lineArt && (greys[i] == 0 || greys[i] == 255);
  }

  const std::size_t scanBytes = lineBytes * static_cast<std::size_t>(planes);
  std::vector<uint8_t> scan(scanBytes);
  sys::Result<Picture> blank = lineArt ? blankLineArt(width, height) : blankGrey(width, height);
  if (!blank) return blank.failure();
  Picture p = std::move(blank.value());
  for (int y = 0; y < height; ++y) {
    if (!decodeScan(in, scan, encoded)) return endsEarly();
    if (planes == 1 && lineArt && greys[0] == 0 && greys[1] == 255) {
      std::copy_n(scan.begin(), p.stride(), p.row(y));
      continue;
    }
    for (int x = 0; x < width; ++x) {
      int index = 0;
      for (int plane = 0; plane < planes; ++plane)
        index |= ((scan[static_cast<std::size_t>(plane) * lineBytes + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1)
                 << plane;
      if (!lineArt)
        p.greyRow(y)[x] = greys[static_cast<std::size_t>(index)];
      else if (greys[static_cast<std::size_t>(index)] == 0)
        p.row(y)[x / 8] &= static_cast<uint8_t>(~(0x80u >> (x % 8)));
    }
  }
  whitenPadding(p);
  lineArtIfBlackAndWhite(p);
  return p;
}

}  // namespace formats
