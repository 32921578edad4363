#include <algorithm>
#include <cstring>

#include "formats/readers.h"
#include "formats/tiff/tiff_layout.h"

namespace formats {

namespace {

namespace tiff = tess::tiff;

class TiffBytes {
 public:
  TiffBytes(std::span<const uint8_t> bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}
  bool has(uint64_t at, uint64_t count) const { return at <= bytes_.size() && bytes_.size() - at >= count; }
  uint16_t u16(uint64_t at) const {
    const uint8_t* p = bytes_.data() + at;
    return static_cast<uint16_t>(big_ ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]));
  }
  uint32_t u32(uint64_t at) const {
    const uint32_t hi = u16(at);
    const uint32_t lo = u16(at + 2);
    return big_ ? (hi << 16 | lo) : (lo << 16 | hi);
  }

 private:
  std::span<const uint8_t> bytes_;
  bool big_;
};

struct Entry {
  uint16_t type = 0;
  uint32_t count = 0;
  uint64_t field = 0;  // where the value or its offset is
};

// Value i of a SHORT or LONG entry, or nothing.
std::optional<uint32_t> entryValue(const TiffBytes& t, const Entry& e, uint32_t i) {
  if (i >= e.count) return std::nullopt;
  const uint32_t size = e.type == tiff::typeShort ? 2 : e.type == tiff::typeLong ? 4 : 0;
  if (size == 0) return std::nullopt;
  uint64_t at = e.field;
  if (uint64_t{size} * e.count > 4) {
    if (!t.has(e.field, 4)) return std::nullopt;
    at = t.u32(e.field);
  }
  at += uint64_t{size} * i;
  if (!t.has(at, size)) return std::nullopt;
  return size == 2 ? t.u16(at) : t.u32(at);
}

std::optional<double> rational(const TiffBytes& t, const Entry& e) {
  if (e.type != tiff::typeRational || e.count < 1 || !t.has(e.field, 4)) return std::nullopt;
  const uint64_t at = t.u32(e.field);
  if (!t.has(at, 8) || t.u32(at + 4) == 0) return std::nullopt;
  return static_cast<double>(t.u32(at)) / t.u32(at + 4);
}

}  // namespace

std::optional<RawRows> plainTiffRows(std::span<const uint8_t> bytes) {
  if (bytes.size() < 8) return std::nullopt;
  const bool big = bytes[0] == 'M';
  TiffBytes t(bytes, big);
  if (t.u16(2) != tiff::magic) return std::nullopt;
  const uint64_t dir = t.u32(4);
  if (!t.has(dir, 2)) return std::nullopt;
  const uint16_t count = t.u16(dir);
  if (!t.has(dir + 2, 12ull * count + 4) || t.u32(dir + 2 + 12ull * count) != 0) return std::nullopt;
  // The tags of the baseline directory, by number, from newSubfileType on.
  constexpr uint16_t firstTag = tiff::newSubfileType, endTag = 300;
  Entry entries[endTag];
  bool seen[endTag] = {};
  for (uint16_t i = 0; i < count; ++i) {
    const uint64_t at = dir + 2 + 12ull * i;
    const uint16_t tag = t.u16(at);
    if (tag >= tiff::tileWidth && tag <= tiff::tileByteCounts) return std::nullopt;
    if (tag < firstTag || tag >= endTag) continue;
    entries[tag] = {t.u16(at + 2), t.u32(at + 4), at + 8};
    seen[tag] = true;
  }
  auto value = [&](uint16_t tag, uint32_t fallback) -> std::optional<uint32_t> {
    if (!seen[tag]) return fallback;
    return entryValue(t, entries[tag], 0);
  };
  // Without a photometric field nothing tells which bit is ink.
  constexpr uint32_t noPhotometric = 99;
  const auto width = value(tiff::imageWidth, 0);
  const auto height = value(tiff::imageLength, 0);
  const auto compression = value(tiff::compression, tiff::uncompressed);
  const auto bitsPerSample = value(tiff::bitsPerSample, 1);
  const auto samples = value(tiff::samplesPerPixel, 1);
  const auto photometric = value(tiff::photometric, noPhotometric);
  const auto fillOrder = value(tiff::fillOrder, tiff::highBitFirst);
  if (!width || !height || !*width || !*height || compression != uint32_t{tiff::uncompressed} ||
      bitsPerSample != 1u || samples != 1u || fillOrder != uint32_t{tiff::highBitFirst} ||
      (photometric != uint32_t{tiff::whiteIsZero} && photometric != uint32_t{tiff::blackIsZero}) ||
      !seen[tiff::stripOffsets])
    return std::nullopt;
  if (*width > static_cast<uint32_t>(maxSide) || *height > static_cast<uint32_t>(maxSide)) return std::nullopt;
  const auto rowsPerStrip = std::min<uint32_t>(value(tiff::rowsPerStrip, *height).value_or(0), *height);
  if (rowsPerStrip == 0) return std::nullopt;
  const uint64_t stride = (uint64_t{*width} + 7) / 8;
  const uint32_t strips = (*height + rowsPerStrip - 1) / rowsPerStrip;
  const Entry& offsets = entries[tiff::stripOffsets];
  if (offsets.count != strips) return std::nullopt;
  const auto first = entryValue(t, offsets, 0);
  if (!first || !t.has(*first, stride * *height)) return std::nullopt;
  for (uint32_t s = 1; s < strips; ++s)
    if (entryValue(t, offsets, s) != *first + s * rowsPerStrip * stride) return std::nullopt;

  RawRows rows;
  rows.offset = *first;
  rows.width = static_cast<int>(*width);
  rows.height = static_cast<int>(*height);
  rows.inverted = *photometric == tiff::whiteIsZero;
  const auto unit = value(tiff::resolutionUnit, tiff::inch).value_or(tiff::inch);
  if (seen[tiff::xResolution] && unit != tiff::noUnit) {
    const double perInch = unit == tiff::centimetre ? 2.54 : 1.0;
    const auto x = rational(t, entries[tiff::xResolution]);
    const auto y = seen[tiff::yResolution] ? rational(t, entries[tiff::yResolution]) : x;
    if (x && *x > 0) {
      rows.dpiX = *x * perInch;
      rows.dpiY = (y && *y > 0 ? *y : *x) * perInch;
    }
  }
  // The editor keeps a number of its own in tag 285; other programs put a page name there.
  const Entry& pageTag = entries[tiff::pageTag];
  if (seen[tiff::pageTag] && pageTag.count == 1 && (pageTag.type == tiff::typeShort || pageTag.type == tiff::typeLong))
    rows.pageTag = pageTag.type == tiff::typeShort ? t.u16(pageTag.field) : t.u32(pageTag.field);
  return rows;
}


sys::Result<Picture> pictureOfRows(const RawRows& rows, std::span<const uint8_t> bytes, std::vector<uint8_t>* file) {
  Picture p;
  if (file) {
    sys::Result<Picture> made = lineArtInPlace(std::move(*file), rows.offset, rows.width, rows.height, rows.inverted);
    if (!made) return made.failure();
    p = std::move(made.value());
  } else {
    sys::Result<Picture> blank = blankLineArt(rows.width, rows.height);
    if (!blank) return blank.failure();
    p = std::move(blank.value());
    if (rows.offset > bytes.size() || bytes.size() - rows.offset < p.bits.size())
      return sys::fail("the picture data end early");
    const uint8_t* data = bytes.data() + rows.offset;
    if (rows.inverted) {
      for (std::size_t i = 0; i < p.bits.size(); ++i) p.bits[i] = static_cast<uint8_t>(~data[i]);
    } else {
      std::memcpy(p.bits.data(), data, p.bits.size());
    }
    whitenPadding(p);
  }
  p.dpiX = rows.dpiX;
  p.dpiY = rows.dpiY;
  p.pageTag = rows.pageTag;
  return p;
}

sys::Result<Picture> croppedRows(const RawRows& rows, const ReadAt& readAt, int x, int y, int width, int height) {
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > rows.width - width || y > rows.height - height) {
    // Refused as cropped() refuses it.
    Picture outline;
    outline.width = rows.width;
    outline.height = rows.height;
    return cropped(outline, x, y, width, height);
  }
  sys::Result<Picture> blank = blankLineArt(width, height);
  if (!blank) return blank.failure();
  Picture out = std::move(blank.value());
  out.dpiX = rows.dpiX;
  out.dpiY = rows.dpiY;
  out.pageTag = rows.pageTag;
  const std::size_t stride = rows.stride();
  const std::size_t first = static_cast<std::size_t>(x) / 8;
  // The part's bytes of a row and the one after them, which the shift draws bits from.
  const std::size_t count = std::min(stride - first, out.stride() + 1);
  const bool lastByteRead = first + count == stride;
  const unsigned padding = static_cast<unsigned>(stride * 8 - static_cast<std::size_t>(rows.width));
  const int shift = x % 8;
  std::vector<uint8_t> in(count);
  for (int row = 0; row < height; ++row) {
    const std::size_t at = rows.offset + static_cast<std::size_t>(y + row) * stride + first;
    if (!readAt(at, in.data(), count)) return sys::fail("the picture data end early");
    if (rows.inverted)
      for (uint8_t& b : in) b = static_cast<uint8_t>(~b);
    if (lastByteRead) in[count - 1] |= static_cast<uint8_t>((1u << padding) - 1);
    uint8_t* o = out.row(row);
    if (shift == 0) {
      std::copy_n(in.data(), out.stride(), o);
    } else {
      for (std::size_t i = 0; i < out.stride(); ++i) {
        const unsigned next = i + 1 < count ? in[i + 1] : 0xFF;
        o[i] = static_cast<uint8_t>(in[i] << shift | next >> (8 - shift));
      }
    }
  }
  whitenPadding(out);
  return out;
}

std::optional<RawRows> rawRowsOf(std::span<const uint8_t> file) {
  switch (sniffFormat(file)) {
    case InputFormat::tiff: return plainTiffRows(file);
    case InputFormat::pnm: return rawPbmRows(file);
    default: return std::nullopt;
  }
}

}  // namespace formats
