#include "formats/pcx/pcx_writer.h"

#include <cstring>

#include "formats/detail/pcx_line.h"
#include "formats/pcx/pcx_layout.h"

namespace tess {
namespace {

bool colourAdapter(uint16_t adapter) { return adapter == adapterEga || adapter == adapterVga; }

// The byte at 68 names the screen the file came from rather than the palette kind.
uint8_t screenCode(uint16_t adapter) {
  switch (adapter) {
    case adapterEga:
    case adapterEgaMono:
    case adapterVga:
    case adapterVgaMono: return 9;
    case adapterHercules: return 18;
    default: return 5;
  }
}

void put16(std::array<uint8_t, 128>& h, std::size_t at, uint16_t v) {
  h[at] = static_cast<uint8_t>(v);
  h[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

std::array<uint8_t, 128> pcxHeader(uint16_t adapter, uint16_t right, uint16_t bottom) {
  std::array<uint8_t, 128> h{};
  const bool colour = colourAdapter(adapter);
  h[pcx::manufacturer] = pcx::manufacturerByte;
  h[pcx::version] = adapter == adapterHercules ? 2 : 5;
  h[pcx::encoding] = pcx::runLengthEncoded;
  h[pcx::bitsPerPixel] = 1;
  put16(h, pcx::xMax, right);
  put16(h, pcx::yMax, bottom);
  put16(h, pcx::horizontalDpi, 75);
  put16(h, pcx::verticalDpi, 75);
  // Palette entry 0 stays black; with one plane entry 1 is the white that matters.
  for (std::size_t i = 3; i < pcx::egaPalette.size(); ++i) h[pcx::palette + i] = colour ? pcx::egaPalette[i] : 0xFF;
  h[pcx::planes] = colour ? 4 : 1;
  put16(h, pcx::bytesPerLine, static_cast<uint16_t>((right + 1) / 8));
  h[pcx::paletteInfo] = screenCode(adapter);
  put16(h, pcx::screenWidth, static_cast<uint16_t>(bottom + 1));
  return h;
}

std::size_t detail::encodePcxLinePlain(const uint8_t* bytes, std::size_t count, uint8_t* out) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < count;) {
    const uint8_t v = bytes[i];
    if (i + 1 == count || bytes[i + 1] != v) [[likely]] {
      // A byte on its own, without a branch on its value: the count C1h goes out
      // first and a byte below C0h then takes its place.
      const std::size_t marked = v >= 0xC0;
      out[n] = 0xC1;
      out[n + marked] = v;
      n += 1 + marked;
      ++i;
      continue;
    }
    std::size_t run = 2;
    while (i + run < count && run < detail::pcxMaxRun && bytes[i + run] == v) ++run;
    out[n++] = static_cast<uint8_t>(0xC0 + run);
    out[n++] = v;
    i += run;
  }
  return n;
}

std::size_t encodePcxLine(const uint8_t* bytes, std::size_t count, uint8_t* out) {
  if (const std::size_t n = detail::encodePcxLineWide(bytes, count, out)) return n;
  return detail::encodePcxLinePlain(bytes, count, out);
}

bool encodePcxImage(const pc::Memory& memory, const PageRect& rect, uint16_t adapter, ByteSink& out) {
  if (!fitsPage(rect)) return false;
  const auto header = pcxHeader(adapter, static_cast<uint16_t>(rect.widthPixels - 1), static_cast<uint16_t>(rect.rows - 1));
  if (!out.writeAll(header.data(), header.size())) return false;
  // With four planes every plane line is the same, so that white is colour 15.
  const int planes = header[65];
  PageRowSource source(memory, rect);
  std::array<uint8_t, page::bytesPerRow> row;
  // The planes of a row one after the other, handed over at once.
  std::array<uint8_t, 4 * 2 * page::bytesPerRow> line;
  for (uint16_t i = 0; i < rect.rows; ++i) {
    source.readRow(row.data());
    const std::size_t n = encodePcxLine(row.data(), rect.rowBytes(), line.data());
    for (int p = 1; p < planes; ++p) std::memcpy(line.data() + p * n, line.data(), n);
    if (!out.writeAll(line.data(), n * static_cast<std::size_t>(planes))) return false;
  }
  return true;
}

}  // namespace tess
