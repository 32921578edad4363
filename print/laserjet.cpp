#include "print/laserjet.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tess {

const std::array<LaserSize, 5> LaserSizes = {{
    {"LJ II Size 1 (  75 DPI )", "075", 75, false},
    {"LJ II Size 2 ( 100 DPI )", "100", 100, false},
    {"LJ II Size 3 ( 150 DPI )", "150", 150, false},
    {"LJ II Size 4 ( 200 DPI )", "300", 300, true},
    {"LJ II Size 5 ( 300 DPI )", "300", 300, false},
}};

namespace {

constexpr uint8_t esc = 0x1B;

// Size 4: the bits of a row go out once, twice, once, twice...; a byte has an even
// number of bits, so every byte becomes the same 12 bits wherever it stands.
constexpr std::array<uint16_t, 256> enlargeTable() {
  std::array<uint16_t, 256> t{};
  for (int v = 0; v < 256; ++v) {
    uint16_t out = 0;
    int next = 11;
    for (int bit = 7; bit >= 0; --bit) {
      const int copies = (7 - bit) % 2 == 0 ? 1 : 2;
      for (int c = 0; c < copies; ++c, --next)
        if (v & (1 << bit)) out = static_cast<uint16_t>(out | (1 << next));
    }
    t[static_cast<std::size_t>(v)] = out;
  }
  return t;
}
constexpr auto Enlarge = enlargeTable();

std::vector<uint8_t> enlargeRow(const std::vector<uint8_t>& row, std::size_t length) {
  std::vector<uint8_t> out(length, 0);
  std::size_t bit = 0;
  for (uint8_t b : row) {
    const uint16_t bits = Enlarge[b];
    for (int i = 11; i >= 0; --i, ++bit)
      if (bits & (1 << i)) out[bit / 8] = static_cast<uint8_t>(out[bit / 8] | (0x80 >> (bit % 8)));
  }
  return out;
}

struct Job {
  PrinterOutput& output;
  std::vector<uint8_t> rowStart;  // ESC * t ddd R, ESC * r 0 A, ESC * b ddd W and O zero bytes
  bool enlarged = false;
  std::size_t length = 0;
  long rowsSent = 0;
  std::vector<uint8_t> wide;  // the enlarged row

  void sendRow(const std::vector<uint8_t>& bytes) {
    const std::vector<uint8_t>* sent = &bytes;
    if (enlarged) {
      wide = enlargeRow(bytes, length);
      sent = &wide;
    }
    output.write(rowStart.data(), rowStart.size());
    output.write(sent->data(), sent->size());
  }
  // Size 4 prints every second row twice, so the image grows one and a half times
  // down as well.
  void row(const std::vector<uint8_t>& bytes) {
    sendRow(bytes);
    if (enlarged && ++rowsSent % 2 == 0) sendRow(bytes);
  }
};

}  // namespace

bool laserJetJobValid(const PrintJob& job) {
  return job.density >= 1 && job.density <= static_cast<int16_t>(LaserSizes.size()) && job.widthPixels > 0 &&
         job.rowCount > 0;
}

void makeLaserJetJob(const pc::Memory& memory, const PrintJob& job, PrinterOutput& output) {
  if (!laserJetJobValid(job)) return;
  const LaserSize& size = LaserSizes[static_cast<std::size_t>(job.density - 1)];
  const uint8_t reset[] = {esc, 'E'};
  output.write(reset, sizeof reset);

  const bool rotated = job.rotate == 1;
  const int widthBytes = job.widthPixels / 8;
  const std::size_t rowBytes =
      rotated ? static_cast<std::size_t>((job.rowCount + 7) / 8) : static_cast<std::size_t>(widthBytes);
  const std::size_t length = size.enlarged ? (rowBytes * 3 + 1) / 2 : rowBytes;
  const std::size_t m = size.rowBytes;
  std::size_t offset = 0;
  if (length <= m)
    offset = job.alignment == alignRight ? m - length : job.alignment == alignCentre ? (m - length) / 2 : 0;

  Job j{output};
  j.enlarged = size.enlarged;
  j.length = length;
  char text[48];
  std::snprintf(text, sizeof text, "\x1B*t%sR\x1B*r0A\x1B*b%03uW", size.resolution,
                static_cast<unsigned>(length + offset));
  j.rowStart.assign(text, text + std::char_traits<char>::length(text));
  j.rowStart.resize(j.rowStart.size() + offset, 0);

  const std::vector<uint32_t> rows = jobRowAddresses(job);
  // A raster bit 1 is black; the page's set bit is white.
  const uint8_t flip = job.invert == 1 ? 0x00 : 0xFF;
  std::vector<uint8_t> raster(rowBytes);
  if (!rotated) {
    for (uint32_t r : rows) {
      if (output.stopped()) break;
      // The row a whole at a time where the address space holds it whole.
      if (const uint8_t* row = memory.span(r, rowBytes))
        std::transform(row, row + rowBytes, raster.begin(),
                       [flip](uint8_t b) { return static_cast<uint8_t>(b ^ flip); });
      else
        for (std::size_t c = 0; c < rowBytes; ++c)
          raster[c] = static_cast<uint8_t>(memory.read8(r + static_cast<uint32_t>(c)) ^ flip);
      j.row(raster);
    }
  } else {
    const std::size_t count = rows.size();
    std::vector<uint8_t> column(count);
    for (int c = 0; c < widthBytes && !output.stopped(); ++c) {
      for (std::size_t i = 0; i < count; ++i)
        column[i] = static_cast<uint8_t>(memory.read8(rows[count - 1 - i] + static_cast<uint32_t>(c)) ^ flip);
      // Raster row b holds pixel column b of the 8, bottom image row first.
      for (int b = 0; b < 8 && !output.stopped(); ++b) {
        std::fill(raster.begin(), raster.end(), 0);
        const uint8_t bit = static_cast<uint8_t>(0x80 >> b);
        for (std::size_t i = 0; i < count; ++i)
          if (column[i] & bit) raster[i / 8] = static_cast<uint8_t>(raster[i / 8] | (0x80 >> (i % 8)));
        j.row(raster);
      }
    }
  }
  const uint8_t end[] = {esc, '*', 'r', 'B', esc, 'E'};
  output.write(end, sizeof end);
}

}  // namespace tess
