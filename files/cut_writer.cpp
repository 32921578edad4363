#include "files/cut_writer.h"

#include <algorithm>
#include <array>
#include <bit>

#include "app/editor.h"
#include "files/safe_save.h"

namespace tess {
namespace {

constexpr uint8_t whitePixel = 0xFF, blackPixel = 0x00;
constexpr uint32_t maxCount = 127;

bool pixelAt(const uint8_t* row, uint32_t x) { return (row[x / 8] >> (7 - x % 8) & 1) != 0; }

// How many pixels from x on have the colour of pixel x, a byte at a time.
uint32_t runLength(const uint8_t* row, uint32_t x, uint32_t width, bool white) {
  uint32_t n = 0;
  for (uint32_t at = x; at < width;) {
    // The pixels of the run's colour as one bits, from `at` on.
    const uint8_t same = white ? row[at / 8] : static_cast<uint8_t>(~row[at / 8]);
    const uint32_t shift = at % 8;
    const auto ones = static_cast<uint32_t>(std::countl_one(static_cast<uint8_t>(same << shift)));
    const uint32_t left = 8 - shift;
    n += std::min(ones, left);
    if (ones < left) break;
    at += left;
  }
  return std::min(n, width - x);
}

}  // namespace

std::size_t encodeCutLine(const uint8_t* row, uint16_t widthPixels, uint8_t* out) {
  std::size_t n = 2;
  std::size_t group = 0;  // where the open literal group keeps its count; 0: none open
  uint32_t x = 0;
  while (x < widthPixels) {
    const bool white = pixelAt(row, x);
    const uint32_t run = runLength(row, x, widthPixels, white);
    const uint8_t value = white ? whitePixel : blackPixel;
    if (run >= 2) {
      group = 0;
      uint32_t left = run;
      for (; left > maxCount; left -= maxCount) {
        out[n++] = static_cast<uint8_t>(0x80 + maxCount);
        out[n++] = value;
      }
      out[n++] = static_cast<uint8_t>(0x80 + left);
      out[n++] = value;
    } else {
      if (group == 0 || out[group] == maxCount) {
        group = n;
        out[n++] = 0;
      }
      ++out[group];
      out[n++] = value;
    }
    x += run;
  }
  out[n++] = 0;
  const std::size_t length = n - 2;
  out[0] = static_cast<uint8_t>(length);
  out[1] = static_cast<uint8_t>(length >> 8);
  return n;
}

bool encodeCutImage(const pc::Memory& memory, const PageRect& rect, ByteSink& out) {
  if (!fitsPage(rect)) return false;
  const uint8_t header[6] = {static_cast<uint8_t>(rect.widthPixels), static_cast<uint8_t>(rect.widthPixels >> 8),
                             static_cast<uint8_t>(rect.rows), static_cast<uint8_t>(rect.rows >> 8), 0, 0};
  if (!out.writeAll(header, sizeof header)) return false;
  PageRowSource source(memory, rect);
  std::array<uint8_t, page::bytesPerRow> row;
  std::array<uint8_t, cutLineCapacity(page::width)> line;
  for (uint16_t i = 0; i < rect.rows; ++i) {
    source.readRow(row.data());
    if (!out.writeAll(line.data(), encodeCutLine(row.data(), rect.widthPixels, line.data()))) return false;
  }
  return true;
}

int16_t writeCutImage(Editor& ed, FarAddress source, uint16_t widthPixels, uint16_t rows, pc::DosStream& out) {
  return runImageWriter(ed, out,
                        [&](ByteSink& sink) { return encodeCutImage(ed.pc.memory(), {source, widthPixels, rows}, sink); });
}

}  // namespace tess
