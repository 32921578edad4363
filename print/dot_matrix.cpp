#include "print/dot_matrix.h"

#include <algorithm>
#include <bit>

#include "print/detail/bands.h"

namespace tess {

const std::array<DotMatrixDensity, 11> DensityTable9 = {{
    {"Single Density     (  60 DPI )", 0, 480},
    {"Plotter Graphics   (  72 DPI )", 5, 576},
    {"CRT Graphics       (  80 DPI )", 4, 640},
    {"CRT Graphics II    (  90 DPI )", 6, 720},
    {"Real Size I        ( 100 DPI )", 6, 720},
    {"Double Density     ( 120 DPI )", 1, 960},
    {"Double Density II  ( 120 DPI )", 2, 960},
    {"Double Density III ( 144 DPI )", 7, 1152},
    {"Real Size II       ( 200 DPI )", 1, 960},
    {"Quadruple Density  ( 240 DPI )", 3, 1920},
    {"Real Size III      ( 300 DPI )", 3, 1920},
}};

const std::array<DotMatrixDensity, 8> DensityTable24 = {{
    {"Single Density  (  60 DPI )", 32, 480},
    {"CRT Graphics II (  90 DPI )", 38, 720},
    {"Real Size I     ( 100 DPI )", 38, 720},
    {"Double Density  ( 120 DPI )", 33, 960},
    {"Triple Density  ( 180 DPI )", 39, 1440},
    {"Real Size II    ( 200 DPI )", 39, 1440},
    {"Real Size III   ( 300 DPI )", 39, 1440},
    {"Hexa-Density    ( 360 DPI )", 40, 2880},
}};

namespace {

constexpr uint8_t esc = 0x1B;
constexpr uint8_t cr = 0x0D;
constexpr uint8_t lf = 0x0A;

// The 8 dots of a byte of the page: a clear (black) bit prints unless inverted.
uint8_t dots(uint8_t pageByte, int16_t invert) {
  return invert == 1 ? pageByte : static_cast<uint8_t>(~pageByte);
}

// The 8 x 8 bit block of rows (row 0 in the high byte) turned so that byte b, from the
// high one, holds pixel column b with row 0 in bit 7.
uint64_t transpose8(uint64_t x) {
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
  x = x ^ t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
  x = x ^ t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
  return x ^ t ^ (t << 28);
}

// Columns of 8 consecutive rows from `top`: bit 7 of column x is the top row's pixel.
void buildBand(const pc::Memory& memory, const std::vector<uint32_t>& rows, int top, const PrintJob& job,
               std::vector<uint8_t>& columns) {
  const int widthBytes = job.widthPixels / 8;
  const int present = std::min(8, job.rowCount - top);
  // The rows in place where the address space holds them whole, else read byte by byte.
  std::array<const uint8_t*, 8> row{};
  bool direct = true;
  for (int i = 0; i < present; ++i) {
    row[static_cast<std::size_t>(i)] =
        memory.span(rows[static_cast<std::size_t>(top + i)], static_cast<std::size_t>(widthBytes));
    direct = direct && row[static_cast<std::size_t>(i)];
  }
  // A clear (black) bit prints unless inverted; missing rows print nothing.
  const uint64_t flip = job.invert == 1 ? 0 : ~uint64_t{0} << (64 - 8 * present);
  uint8_t* out = columns.data();
  for (int c = 0; c < widthBytes; ++c, out += 8) {
    uint64_t block = 0;
    for (int i = 0; i < present; ++i) {
      const uint8_t b =
          direct ? row[static_cast<std::size_t>(i)][c]
                 : memory.read8(rows[static_cast<std::size_t>(top + i)] + static_cast<uint32_t>(c));
      block |= static_cast<uint64_t>(b) << (56 - 8 * i);
    }
    block = transpose8(block ^ flip);
    for (int b = 0; b < 8; ++b) out[b] = static_cast<uint8_t>(block >> (56 - 8 * b));
  }
  std::fill(columns.begin() + 8 * widthBytes, columns.end(), 0);
}

// Rotated: byte column c of every row, bottom row first, is one column each.
void buildRotatedBand(const pc::Memory& memory, const std::vector<uint32_t>& rows, int byteColumn,
                      const PrintJob& job, std::vector<uint8_t>& columns) {
  const auto count = static_cast<std::size_t>(job.rowCount);
  for (std::size_t j = 0; j < count; ++j)
    columns[j] = dots(memory.read8(rows[count - 1 - j] + static_cast<uint32_t>(byteColumn)), job.invert);
}

uint8_t topRows(int r) { return static_cast<uint8_t>(0xFF << (8 - r)); }

void maskBytes(std::vector<uint8_t>& bytes, uint8_t mask) {
  for (auto& b : bytes) b &= mask;
}

// The last band: what remains after it is printed decides, and rows past the
// rectangle are blanked.
bool lastBandRule(int& remaining, std::vector<uint8_t>& columns) {
  if (remaining > 8) {
    remaining -= 8;
    return false;
  }
  if (remaining < 8) maskBytes(columns, topRows(remaining));
  return true;
}

// A short last group: the slots after the one holding the last band are left over
// from the group before and are cleared.
void lastGroupRule(BandLines& band, int totalRows) {
  const int d = totalRows % 24;
  if (d == 0) return;
  const uint8_t mask = d % 8 == 0 ? uint8_t{0xFF} : topRows(d % 8);
  const int lastSlot = (d - 1) / 8;
  maskBytes(band.slots[static_cast<std::size_t>(lastSlot)], mask);
  for (int s = lastSlot + 1; s < 3; ++s) std::fill(band.slots[s].begin(), band.slots[s].end(), 0);
}

// 9-pin line spacing (in 1/72 inch) and pin selection: the 120, 144 and 240 DPI
// densities print only some rows of a band, squeezed into the top pins.
struct NinePinRows {
  uint8_t spacing;
  uint8_t keep;
};

NinePinRows ninePinRows(int16_t density) {
  switch (density) {
    case 6:
    case 7:
      return {6, 0xBB};  // rows 0, 2, 3, 4, 6, 7
    case 8:
      return {5, 0x5D};  // rows 1, 3, 4, 5, 7
    case 10:
      return {3, 0x51};  // rows 1, 3, 7
    default:
      return {8, 0xFF};
  }
}

// The pin tables, made once.
template <uint8_t Mask>
const std::array<uint8_t, 256>& selection() {
  static const std::array<uint8_t, 256> table = pinSelection(Mask);
  return table;
}

void printNinePinBand(BandLines& band) {
  const NinePinRows rows = ninePinRows(band.density);
  const std::array<uint8_t, 256>& select = rows.keep == 0xBB   ? selection<0xBB>()
                                           : rows.keep == 0x5D ? selection<0x5D>()
                                           : rows.keep == 0x51 ? selection<0x51>()
                                                               : selection<0xFF>();
  band.out.clear();
  appendGraphicsHeader(band.out, band.mode, band.columns);
  const std::size_t at = band.out.size();
  band.out.resize(at + band.columns);
  uint8_t* line = band.out.data() + at;
  placeLine(band.slots[0].data(), band.slots[0].size(), band.columns, band.alignment, line);
  for (std::size_t x = 0; x < band.columns; ++x) line[x] = select[line[x]];
  band.out.insert(band.out.end(), {cr, esc, 'A', rows.spacing, esc, 0x04, lf});
  band.send();
}

void printTwentyFourPinGroup(BandLines& band) {
  std::array<std::vector<uint8_t>, 3>& lines = band.placed;
  for (std::size_t s = 0; s < 3; ++s) {
    lines[s].resize(band.columns);
    placeLine(band.slots[s].data(), band.slots[s].size(), band.columns, band.alignment, lines[s].data());
  }
  band.out.clear();
  appendGraphicsHeader(band.out, band.mode, band.columns);
  const std::size_t at = band.out.size();
  band.out.resize(at + std::size_t{3} * band.columns);
  uint8_t* out = band.out.data() + at;
  const uint8_t* l0 = lines[0].data();
  const uint8_t* l1 = lines[1].data();
  const uint8_t* l2 = lines[2].data();
  const bool hexa = band.density == 8;
  if (hexa) {
    // 360 DPI across: every second row of the group, on 12 pins.
    const auto& odd = selection<0xAA>();
    for (std::size_t x = 0; x < band.columns; ++x, out += 3) {
      out[0] = static_cast<uint8_t>(odd[l0[x]] | (odd[l1[x]] >> 4));
      out[1] = odd[l2[x]];
      out[2] = 0;
    }
  } else {
    for (std::size_t x = 0; x < band.columns; ++x, out += 3) {
      out[0] = l0[x];
      out[1] = l1[x];
      out[2] = l2[x];
    }
  }
  // ESC A on a 24-pin printer counts 1/60 inch: 8 is 24 pins, 4 is 12.
  band.out.insert(band.out.end(), {cr, esc, 'A', static_cast<uint8_t>(hexa ? 4 : 8), esc, 0x04, lf});
  band.send();
}

}  // namespace

void placeLine(const uint8_t* data, std::size_t count, uint16_t columns, int16_t alignment, uint8_t* line) {
  const std::size_t n = columns;
  const std::size_t free = n - std::min(count, n);
  const std::size_t lead = alignment == alignRight ? free : alignment == alignCentre ? free / 2 : 0;
  std::fill(line, line + n, 0);
  std::copy(data, data + std::min(count, n - lead), line + lead);
}

std::array<uint8_t, 256> pinSelection(uint8_t mask) {
  std::array<uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    uint8_t out = 0;
    int next = 7;
    for (int bit = 7; bit >= 0; --bit) {
      if (!(mask & (1 << bit))) continue;
      if (v & (1 << bit)) out = static_cast<uint8_t>(out | (1 << next));
      --next;
    }
    table[static_cast<std::size_t>(v)] = out;
  }
  return table;
}

void appendGraphicsHeader(std::vector<uint8_t>& out, uint8_t mode, uint16_t columns) {
  out.insert(out.end(),
             {esc, '*', mode, static_cast<uint8_t>(columns & 0xFF), static_cast<uint8_t>(columns >> 8)});
}

bool dotMatrixJobValid(const PrintJob& job) {
  const int tableSize =
      job.pins == pins24 ? static_cast<int>(DensityTable24.size()) : static_cast<int>(DensityTable9.size());
  return job.density >= 1 && job.density <= tableSize && job.widthPixels > 0 && job.rowCount > 0;
}

void makeDotMatrixJob(const pc::Memory& memory, const PrintJob& job, PrinterOutput& output) {
  if (!dotMatrixJobValid(job)) return;
  const bool twentyFour = job.pins == pins24;
  const DotMatrixDensity& d = twentyFour ? DensityTable24[static_cast<std::size_t>(job.density - 1)]
                                         : DensityTable9[static_cast<std::size_t>(job.density - 1)];

  BandLines band;
  band.pins = job.pins;
  band.density = job.density;
  band.mode = d.mode;
  band.columns = d.columns;
  band.alignment = job.alignment;
  band.output = &output;
  const bool rotated = job.rotate == 1;
  const int length = rotated ? job.rowCount : job.widthPixels;
  const int totalRows = rotated ? job.widthPixels : job.rowCount;
  for (auto& slot : band.slots) slot.assign(static_cast<std::size_t>(length), 0);
  const bool realSize = isRealSize(job.pins, job.density);

  const std::vector<uint32_t> rows = jobRowAddresses(job);
  int remaining = totalRows;
  std::size_t slot = 0;
  for (int index = 0;; ++index) {
    std::vector<uint8_t>& columns = band.slots[slot];
    if (rotated)
      buildRotatedBand(memory, rows, index, job, columns);
    else
      buildBand(memory, rows, index * 8, job, columns);
    const bool last = lastBandRule(remaining, columns);
    if (!twentyFour) {
      if (realSize)
        printRealSizeBand(band);
      else
        printNinePinBand(band);
    } else if (++slot == 3 || last) {
      if (last) lastGroupRule(band, totalRows);
      if (realSize)
        printRealSizeBand(band);
      else
        printTwentyFourPinGroup(band);
      slot = 0;
    }
    if (last || output.stopped()) break;
  }
}

}  // namespace tess
