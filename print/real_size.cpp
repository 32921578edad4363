#include "print/real_size.h"

#include <array>
#include <bit>
#include <optional>

#include "print/detail/bands.h"
#include "print/print_job.h"

namespace tess {
namespace {

// The three Real Size entries of each density list, and their places in the lists
// (from 1, as a job's density): 9 pins 5, 9 and 11, 24 pins 3, 6 and 7.
enum class RealSize : uint8_t { dpi100, dpi200, dpi300 };
constexpr std::array<int16_t, 3> realSizeDensities9 = {5, 9, 11};
constexpr std::array<int16_t, 3> realSizeDensities24 = {3, 6, 7};

std::optional<RealSize> realSizeOf(int16_t pins, int16_t density) {
  const std::array<int16_t, 3>& places = pins == pins24 ? realSizeDensities24 : realSizeDensities9;
  for (std::size_t i = 0; i < places.size(); ++i)
    if (places[i] == density) return static_cast<RealSize>(i);
  return std::nullopt;
}

using Across = std::array<uint8_t, 5>;
// One 40-column cycle each: a set bit keeps the column.
constexpr Across keep36 = {0xFF, 0xBF, 0xDF, 0xFB, 0xFD};
constexpr Across keep24 = {0xD6, 0xB5, 0xAD, 0x6B, 0x5A};
constexpr Across keep32 = {0xF7, 0xBE, 0xEF, 0x7B, 0xDE};

using Down9 = std::array<uint8_t, realSizeCycle9>;
// The 25 bytes keep 144 of 200 rows: 2 inches at 72 pins an inch, the height of 200 rows at 100
// DPI.
constexpr Down9 down9Size1 = {0xEE, 0xDD, 0xBB, 0x77, 0x6E, 0xDD, 0xBB, 0xB7, 0x6E, 0xDD, 0xDB, 0xB7, 0x6E,
                              0xED, 0xDB, 0xB7, 0x76, 0xED, 0xDB, 0xBB, 0x76, 0xED, 0xDD, 0xBB, 0x76};
// Keeps 72 of 200 rows, which takes 200 DPI down to 72.
constexpr Down9 down9Size2 = {0xA4, 0x29, 0x24, 0xA4, 0x94, 0x92, 0x52, 0x4A, 0x49, 0x29, 0x25, 0x24, 0x94,
                              0x92, 0x92, 0x4A, 0x49, 0x49, 0x25, 0x24, 0xA4, 0x92, 0x92, 0x52, 0x49};
// Keeps 48 of 200 rows, which takes 300 DPI down to 72.
constexpr Down9 down9Size3 = {0x88, 0x88, 0x88, 0x44, 0x44, 0x44, 0x22, 0x22, 0x22, 0x11, 0x11, 0x11, 0x08,
                              0x88, 0x88, 0x84, 0x44, 0x44, 0x42, 0x22, 0x22, 0x21, 0x11, 0x11, 0x10};

// Per slot of a group. For Real Size I a set bit prints the row on two pins.
using Down24 = std::array<std::array<uint8_t, realSizeCycle24>, 3>;
// Read slot by slot and then group by group, the bytes are one five-byte cycle running on across
// groups. Its 40 rows have 32 set bits, giving 40 + 32 = 72 pins: 100 DPI brought up to 180.
constexpr Down24 down24Size1 = {
    {{0x7B, 0xBD, 0xDE, 0xEF, 0xF7}, {0xDE, 0xEF, 0xF7, 0x7B, 0xBD}, {0xF7, 0x7B, 0xBD, 0xDE, 0xEF}}};
constexpr Down24 down24Size2 = {
    {{0xFF, 0xFB, 0xBF, 0xFD, 0xDF}, {0xBF, 0xFD, 0xDF, 0xFF, 0xFB}, {0xDF, 0xFF, 0xFB, 0xBF, 0xFD}}};
constexpr Down24 down24Size3 = {
    {{0xD6, 0x6B, 0xB5, 0x5A, 0xAD}, {0xB5, 0x5A, 0xAD, 0xD6, 0x6B}, {0xAD, 0xD6, 0x6B, 0xB5, 0x5A}}};

constexpr uint8_t esc = 0x1B;
constexpr uint8_t lf = 0x0A;
// ESC A n: the next line feed moves the paper n/72 inch (9 pins).
constexpr uint8_t spacingIn72nds = 'A';
// ESC 3 n: n/180 inch on a 24-pin printer, one pin row.
constexpr uint8_t spacingIn180ths = '3';
// 1Bh 04h, sent after every line spacing, as the driver's other bands do.
constexpr std::array<uint8_t, 2> afterSpacing = {esc, 0x04};

const Across& acrossPattern(int16_t pins, RealSize size) {
  if (pins == pins24) return size == RealSize::dpi300 ? keep24 : keep36;
  return size == RealSize::dpi100 ? keep36 : size == RealSize::dpi200 ? keep24 : keep32;
}

// Keeps the columns the pattern keeps and places them again by the margin rule.
std::vector<uint8_t> resample(const std::vector<uint8_t>& columns, const Across& pattern, uint16_t n,
                              int16_t alignment) {
  // The pattern starts again at column 0 on each call, so the same columns are dropped in each
  // band and vertical lines stay straight. With keep24 (0xD6 first), columns 0, 1, 3, 5 and 6 of
  // the first eight stay.
  std::vector<uint8_t> kept;
  kept.reserve(columns.size());
  for (std::size_t j = 0; j < columns.size(); ++j)
    if (pattern[(j / 8) % 5] & (0x80 >> (j % 8))) kept.push_back(columns[j]);
  std::vector<uint8_t> line(n);
  placeLine(kept.data(), kept.size(), n, alignment, line.data());
  return line;
}

// The line's spacing command with its amount, then LF.
void lineEnd(std::vector<uint8_t>& out, uint8_t spacing, uint8_t amount) {
  out.insert(out.end(), {esc, spacing, amount, afterSpacing[0], afterSpacing[1], lf});
}

void printNinePin(BandLines& band, RealSize size) {
  uint16_t& v = band.realSizeRow;
  const Down9& down = size == RealSize::dpi100   ? down9Size1
                      : size == RealSize::dpi200 ? down9Size2
                                                 : down9Size3;
  const uint8_t pattern = down[v];
  const auto k = static_cast<uint8_t>(std::popcount(pattern));
  const auto select = pinSelection(pattern);
  const std::vector<uint8_t> line =
      resample(band.slots[0], acrossPattern(band.pins, size), band.columns, band.alignment);
  band.out.clear();
  appendGraphicsHeader(band.out, band.mode, band.columns);
  for (uint8_t b : line) band.out.push_back(select[b]);
  // The paper moves by the rows kept. No CR: LF returns the head.
  lineEnd(band.out, spacingIn72nds, k);
  band.send();
  v = static_cast<uint16_t>((v + 1) % realSizeCycle9);
}

// The pins one slot's byte gives, left-aligned in 16 bits, and how many.
struct SlotPins {
  std::array<uint16_t, 256> bits{};
  int count = 0;
};

// Tabulates, for each byte value, where its rows land. Pattern 0x7B doubled gives 6 + 8 = 14 pins:
// value 0x80 becomes 0x8000 (one pin), 0x40 becomes 0x6000 (two). Sixteen pins is the most a slot
// can give, so the result fits.
SlotPins slotPins(uint8_t pattern, bool doubled) {
  SlotPins s;
  s.count = std::popcount(pattern) + (doubled ? 8 : 0);
  for (int v = 0; v < 256; ++v) {
    uint16_t out = 0;
    int next = 15;
    for (int bit = 7; bit >= 0; --bit) {
      const bool set = pattern & (1 << bit);
      // A clear pattern bit drops the row, but when doubling it still prints once.
      if (!set && !doubled) continue;
      const int copies = doubled && set ? 2 : 1;
      for (int c = 0; c < copies; ++c, --next)
        if (v & (1 << bit)) out = static_cast<uint16_t>(out | (1 << next));
    }
    s.bits[static_cast<std::size_t>(v)] = out;
  }
  return s;
}

void printTwentyFourPin(BandLines& band, RealSize size) {
  uint16_t& v = band.realSizeRow;
  const bool doubled = size == RealSize::dpi100;
  const Down24& down = doubled ? down24Size1 : size == RealSize::dpi200 ? down24Size2 : down24Size3;
  const Across& across = acrossPattern(band.pins, size);
  std::array<std::vector<uint8_t>, 3> lines;
  std::array<SlotPins, 3> pins;
  int k = 0;
  for (std::size_t s = 0; s < 3; ++s) {
    lines[s] = resample(band.slots[s], across, band.columns, band.alignment);
    pins[s] = slotPins(down[s][v], doubled);
    k += pins[s].count;
  }
  band.out.clear();
  appendGraphicsHeader(band.out, band.mode, band.columns);
  std::vector<uint8_t> putAside;
  if (k > 24) putAside.reserve(static_cast<std::size_t>(band.columns) * 3);
  for (std::size_t x = 0; x < band.columns; ++x) {
    // Up to 48 pins for the column, the first in bit 47.
    uint64_t list = 0;
    int shift = 48;
    for (std::size_t s = 0; s < 3; ++s) {
      shift -= pins[s].count;
      list |= static_cast<uint64_t>(pins[s].bits[lines[s][x]] >> (16 - pins[s].count)) << shift;
    }
    band.out.insert(band.out.end(), {static_cast<uint8_t>(list >> 40), static_cast<uint8_t>(list >> 32),
                                     static_cast<uint8_t>(list >> 24)});
    if (k > 24)
      putAside.insert(putAside.end(), {static_cast<uint8_t>(list >> 16), static_cast<uint8_t>(list >> 8),
                                       static_cast<uint8_t>(list)});
  }
  if (k <= 24) {
    lineEnd(band.out, spacingIn180ths, static_cast<uint8_t>(k));
  } else {
    lineEnd(band.out, spacingIn180ths, 24);
    appendGraphicsHeader(band.out, band.mode, band.columns);
    band.out.insert(band.out.end(), putAside.begin(), putAside.end());
    lineEnd(band.out, spacingIn180ths, static_cast<uint8_t>(k - 24));
  }
  band.send();
  v = static_cast<uint16_t>((v + 1) % realSizeCycle24);
}

}  // namespace

bool isRealSize(int16_t pins, int16_t density) { return realSizeOf(pins, density).has_value(); }

void printRealSizeBand(BandLines& band) {
  // Only Real Size jobs come here; any other density takes the 300 DPI patterns.
  const RealSize size = realSizeOf(band.pins, band.density).value_or(RealSize::dpi300);
  if (band.pins == pins24)
    printTwentyFourPin(band, size);
  else
    printNinePin(band, size);
}

}  // namespace tess
