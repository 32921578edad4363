#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "convert/detail/tiff_messages.h"
#include "convert/readers.h"

namespace convert {

namespace {

// ---- Uncompressed one-bit files with the rows in one block, as the editor and most
// scanners of that era write them: read directly, tag 285 carried. ----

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
  const uint32_t size = e.type == 3 ? 2 : e.type == 4 ? 4 : 0;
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
  if (e.type != 5 || e.count < 1 || !t.has(e.field, 4)) return std::nullopt;
  const uint64_t at = t.u32(e.field);
  if (!t.has(at, 8) || t.u32(at + 4) == 0) return std::nullopt;
  return static_cast<double>(t.u32(at)) / t.u32(at + 4);
}

// `file`, when given, holds `bytes` and may be taken for the picture's storage.
std::optional<Picture> readPlainTiff(std::span<const uint8_t> bytes, std::vector<uint8_t>* file) {
  if (bytes.size() < 8) return std::nullopt;
  const bool big = bytes[0] == 'M';
  TiffBytes t(bytes, big);
  if (t.u16(2) != 42) return std::nullopt;
  const uint64_t dir = t.u32(4);
  if (!t.has(dir, 2)) return std::nullopt;
  const uint16_t count = t.u16(dir);
  if (!t.has(dir + 2, 12ull * count + 4) || t.u32(dir + 2 + 12ull * count) != 0) return std::nullopt;
  Entry entries[300];
  bool seen[300] = {};
  for (uint16_t i = 0; i < count; ++i) {
    const uint64_t at = dir + 2 + 12ull * i;
    const uint16_t tag = t.u16(at);
    if (tag >= 322 && tag <= 325) return std::nullopt;  // tiles
    if (tag < 254 || tag >= 300) continue;
    entries[tag] = {t.u16(at + 2), t.u32(at + 4), at + 8};
    seen[tag] = true;
  }
  auto value = [&](uint16_t tag, uint32_t fallback) -> std::optional<uint32_t> {
    if (!seen[tag]) return fallback;
    return entryValue(t, entries[tag], 0);
  };
  const auto width = value(256, 0);
  const auto height = value(257, 0);
  const auto compression = value(259, 1);
  const auto bitsPerSample = value(258, 1);
  const auto samples = value(277, 1);
  const auto photometric = value(262, 99);
  const auto fillOrder = value(266, 1);
  if (!width || !height || !*width || !*height || compression != 1u || bitsPerSample != 1u || samples != 1u ||
      fillOrder != 1u || (photometric != 0u && photometric != 1u) || !seen[273])
    return std::nullopt;
  if (*width > static_cast<uint32_t>(maxSide) || *height > static_cast<uint32_t>(maxSide)) return std::nullopt;
  const auto rowsPerStrip = std::min<uint32_t>(value(278, *height).value_or(0), *height);
  if (rowsPerStrip == 0) return std::nullopt;
  const uint64_t stride = (uint64_t{*width} + 7) / 8;
  const uint32_t strips = (*height + rowsPerStrip - 1) / rowsPerStrip;
  const Entry& offsets = entries[273];
  if (offsets.count != strips) return std::nullopt;
  const auto first = entryValue(t, offsets, 0);
  if (!first || !t.has(*first, stride * *height)) return std::nullopt;
  for (uint32_t s = 1; s < strips; ++s)
    if (entryValue(t, offsets, s) != *first + s * rowsPerStrip * stride) return std::nullopt;

  // What the picture keeps of the directory, read before its storage may be taken.
  double dpiX = 0;
  double dpiY = 0;
  const auto unit = value(296, 2).value_or(2);
  if (seen[282] && unit != 1) {
    const double perInch = unit == 3 ? 2.54 : 1.0;
    const auto x = rational(t, entries[282]);
    const auto y = seen[283] ? rational(t, entries[283]) : x;
    if (x && *x > 0) {
      dpiX = *x * perInch;
      dpiY = (y && *y > 0 ? *y : *x) * perInch;
    }
  }
  // The editor keeps a number of its own in tag 285; other programs put a page name there.
  std::optional<uint32_t> pageTag;
  if (seen[285] && entries[285].count == 1 && (entries[285].type == 3 || entries[285].type == 4))
    pageTag = entries[285].type == 3 ? t.u16(entries[285].field) : t.u32(entries[285].field);

  const int w = static_cast<int>(*width);
  const int h = static_cast<int>(*height);
  Picture p;
  if (file) {
    p = lineArtInPlace(std::move(*file), *first, w, h, *photometric == 0);
  } else {
    p = blankLineArt(w, h);
    const uint8_t* data = bytes.data() + *first;
    if (*photometric == 1) {
      std::memcpy(p.bits.data(), data, p.bits.size());
    } else {
      for (std::size_t i = 0; i < p.bits.size(); ++i) p.bits[i] = static_cast<uint8_t>(~data[i]);
    }
    whitenPadding(p);
  }
  p.dpiX = dpiX;
  p.dpiY = dpiY;
  p.pageTag = pageTag;
  return p;
}

// ---- Everything else through libtiff, from memory ----

struct MemoryFile {
  // A view, not a copy: the caller's buffer has to outlive the TIFF handle.
  std::span<const uint8_t> bytes;
  uint64_t at = 0;
  std::string error;
};

tmsize_t memRead(thandle_t h, void* out, tmsize_t count) {
  auto* f = static_cast<MemoryFile*>(h);
  if (count <= 0 || f->at >= f->bytes.size()) return 0;
  const auto n = static_cast<tmsize_t>(std::min<uint64_t>(static_cast<uint64_t>(count), f->bytes.size() - f->at));
  std::memcpy(out, f->bytes.data() + f->at, static_cast<std::size_t>(n));
  f->at += static_cast<uint64_t>(n);
  return n;
}
tmsize_t memWrite(thandle_t, void*, tmsize_t) { return 0; }
// The offset is unsigned, so a step back arrives as a huge value and the sum wraps round to the
// right place. A position past the end is kept; memRead then gives 0 bytes.
toff_t memSeek(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  uint64_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->bytes.size() : 0;
  f->at = base + offset;
  return f->at;
}
int memClose(thandle_t) { return 0; }
toff_t memSize(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes.size(); }
// Offers the whole input as the mapping, so libtiff can take data from it without going through
// memRead.
int memMap(thandle_t h, void** base, toff_t* size) {
  auto* f = static_cast<MemoryFile*>(h);
  *base = const_cast<uint8_t*>(f->bytes.data());
  *size = f->bytes.size();
  return 1;
}
void memUnmap(thandle_t, void*, toff_t) {}

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};

void readResolution(TIFF* tif, Picture& p) {
  float resX = 0;
  float resY = 0;
  uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  // With no absolute unit the numbers give only an aspect ratio, so the picture's dpi fields are
  // left alone. 100 per centimetre becomes 254 per inch.
  if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &resX) && resX > 0 && unit != RESUNIT_NONE) {
    if (!TIFFGetField(tif, TIFFTAG_YRESOLUTION, &resY) || !(resY > 0)) resY = resX;
    const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    p.dpiX = resX * perInch;
    p.dpiY = resY * perInch;
  }
}

Picture readDirectory(TIFF* tif, const std::string& error) {
  // Built at the throw, so it quotes what libtiff has reported by then.
  auto broken = [&]() { return Error("broken TIFF" + (error.empty() ? std::string() : ": " + error)); };
  uint32_t width = 0;
  uint32_t height = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  checkSize(width, height);
  uint16_t bits = 1;
  uint16_t samples = 1;
  uint16_t photometric = PHOTOMETRIC_MINISWHITE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  // Without the tag, photometric keeps min-is-white, and the line-art branch inverts such a page
  // too.
  const bool hasPhotometric = TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  if (bits == 1 && samples == 1 && !TIFFIsTiled(tif) &&
      (!hasPhotometric || photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK)) {
    Picture p = blankLineArt(w, h);
    // Rows are decoded straight into the picture, so libtiff's row size has to equal the stride.
    if (static_cast<std::size_t>(TIFFScanlineSize64(tif)) != p.stride()) throw broken();
    for (int y = 0; y < h; ++y)
      if (TIFFReadScanline(tif, p.row(y), static_cast<uint32_t>(y), 0) < 0) throw broken();
    // In a line-art Picture a set bit is white. The inversion also flips the bits past the right
    // edge, so whitenPadding has to come after it.
    if (photometric == PHOTOMETRIC_MINISWHITE)
      for (uint8_t& b : p.bits) b = static_cast<uint8_t>(~b);
    whitenPadding(p);
    readResolution(tif, p);
    return p;
  }
  char message[1024] = "";
  if (!TIFFRGBAImageOK(tif, message)) throw Error(std::string("unsupported TIFF: ") + message);
  TIFFRGBAImage img;
  if (!TIFFRGBAImageBegin(&img, tif, 1, message)) throw Error(std::string("unsupported TIFF: ") + message);
  // Declared only once Begin has succeeded; it releases img on the throws below as well.
  struct End {
    TIFFRGBAImage* img;
    ~End() { TIFFRGBAImageEnd(img); }
  } end{&img};
  img.req_orientation = ORIENTATION_TOPLEFT;
  Picture p = blankGrey(w, h);
  readResolution(tif, p);
  // Bands hold the RGBA buffer to 64 rows whatever the height: 150 rows go as 64, 64 and 22.
  constexpr int bandRows = 64;
  std::vector<uint32_t> band(static_cast<std::size_t>(w) * bandRows);
  for (int y = 0; y < h; y += bandRows) {
    const int rows = std::min(bandRows, h - y);
    img.row_offset = y;
    img.col_offset = 0;
    if (!TIFFRGBAImageGet(&img, band.data(), width, static_cast<uint32_t>(rows))) throw broken();
    for (int r = 0; r < rows; ++r) {
      uint8_t* out = p.greyRow(y + r);
      const uint32_t* in = band.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
      for (int x = 0; x < w; ++x) {
        const uint32_t c = in[x];
        // Colour comes premultiplied by its alpha; what is transparent is paper.
        const unsigned grey = luminance(TIFFGetR(c), TIFFGetG(c), TIFFGetB(c));
        // Adds the paper that shows through: grey 64 at alpha 128 gives 64 + 127 = 191, alpha 0
        // with grey 0 gives 255. The min keeps a larger sum from wrapping.
        out[x] = static_cast<uint8_t>(std::min(255u, grey + 255 - TIFFGetA(c)));
      }
    }
  }
  return p;
}

}  // namespace

namespace {

std::vector<Picture> readTiffFrom(std::span<const uint8_t> bytes, std::vector<uint8_t>* storage) {
  if (bytes.size() >= 8 && (std::memcmp(bytes.data(), "II*\0", 4) == 0 || std::memcmp(bytes.data(), "MM\0*", 4) == 0))
    if (auto plain = readPlainTiff(bytes, storage)) {
      std::vector<Picture> pages;
      pages.push_back(std::move(*plain));
      return pages;
    }
  MemoryFile file{bytes, 0, {}};
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, tiffFailed, &file.error);
  TIFFOpenOptionsSetWarningHandlerExtR(options, tiffWarned, nullptr);
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("picture", "r", &file, memRead, memWrite, memSeek,
                                                          memClose, memSize, memMap, memUnmap, options));
  TIFFOpenOptionsFree(options);
  if (!tif) throw Error("broken TIFF" + (file.error.empty() ? std::string() : ": " + file.error));
  std::vector<Picture> pages;
  std::size_t pixels = 0;
  do {
    uint32_t kind = 0;
    // Reduced-resolution copies (thumbnails) are not pages.
    if (TIFFGetField(tif.get(), TIFFTAG_SUBFILETYPE, &kind) && (kind & FILETYPE_REDUCEDIMAGE)) continue;
    pages.push_back(readDirectory(tif.get(), file.error));
    pixels += static_cast<std::size_t>(pages.back().width) * static_cast<std::size_t>(pages.back().height);
    if (pixels > maxPixels) throw Error("the pictures are too large");
  } while (TIFFReadDirectory(tif.get()));
  if (pages.empty()) throw Error("the TIFF file holds no page");
  return pages;
}

}  // namespace

std::vector<Picture> readTiff(std::span<const uint8_t> bytes) { return readTiffFrom(bytes, nullptr); }

std::vector<Picture> readTiff(std::vector<uint8_t>&& file) { return readTiffFrom(file, &file); }

}  // namespace convert
