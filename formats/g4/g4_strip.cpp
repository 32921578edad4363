#include "formats/g4/g4_strip.h"

#include <tiffio.h>

#include <algorithm>

#include "formats/detail/tiff_memory.h"

namespace formats {

// libtiff's coder, run on a one-strip TIFF in memory whose strip is then taken out as
// it stands: the same code as the G4 TIFF writer, so both files hold the same runs.
sys::Result<std::vector<uint8_t>> encodeG4Strip(const Picture& page) {
  if (page.bits.empty()) return sys::fail("no line art to write");
  std::vector<uint8_t> file;
  TiffMemory out{{}, &file, 0, {}};
  auto failed = [](const std::string& error) {
    return sys::fail("cannot encode a G4 image" + (error.empty() ? "" : ": " + error));
  };
  {
    TiffHandle tif = openTiffInMemory(out, "g4", "w");
    if (!tif) return failed(out.error);
    TIFF* t = tif.get();
    if (!writeG4Rows(t, page) || !TIFFWriteDirectory(t)) return failed(out.error);
  }
  if (!out.error.empty()) return failed(out.error);
  TiffMemory in{file, nullptr, 0, {}};
  const TiffHandle tif = openTiffInMemory(in, "g4", "r");
  if (!tif) return failed(in.error);
  const tmsize_t size = TIFFRawStripSize(tif.get(), 0);
  if (size <= 0) return failed(in.error);
  std::vector<uint8_t> strip(static_cast<std::size_t>(size));
  if (TIFFReadRawStrip(tif.get(), 0, strip.data(), size) != size) return failed(in.error);
  return strip;
}

}  // namespace formats

namespace formats {

namespace {

// The stream ends with EOFB (two EOL codes, 000000000001 twice) and fill bits: its coder
// finished the page. A cut strip decodes with no more than a warning, its lost rows
// white, and is made again from the decoded rows instead.
bool endsWithEofb(const std::vector<uint8_t>& strip) {
  std::size_t n = strip.size();
  while (n > 0 && strip[n - 1] == 0) --n;
  if (n < 3) return false;
  const std::size_t take = std::min<std::size_t>(n, 8);
  uint64_t bits = 0;
  for (std::size_t i = n - take; i < n; ++i) bits = bits << 8 | strip[i];
  bits >>= __builtin_ctzll(bits);
  return (bits & 0xFFFFFF) == 0x001001;
}

}  // namespace

std::optional<G4Page> g4PageOf(std::span<const uint8_t> file) {
  if (file.size() < 8 || !((file[0] == 'I' && file[1] == 'I') || (file[0] == 'M' && file[1] == 'M')))
    return std::nullopt;
  TiffMemory in{file, nullptr, 0, {}};
  // No single allocation beyond the largest picture the readers take.
  const TiffHandle tif = openTiffInMemory(in, "g4", "r", tmsize_t{1} << 28);
  if (!tif) return std::nullopt;
  TIFF* t = tif.get();
  uint32_t width = 0, height = 0, t6 = 0;
  uint16_t compression = 0, bits = 1, samples = 1, photometric = 0, fill = FILLORDER_MSB2LSB;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetField(t, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(t, TIFFTAG_FILLORDER, &fill);
  TIFFGetField(t, TIFFTAG_GROUP4OPTIONS, &t6);
  if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric) || photometric != PHOTOMETRIC_MINISWHITE ||
      compression != COMPRESSION_CCITTFAX4 || bits != 1 || samples != 1 || fill != FILLORDER_MSB2LSB ||
      (t6 & GROUP4OPT_UNCOMPRESSED) || TIFFIsTiled(t) || TIFFNumberOfStrips(t) != 1 ||
      !checkSize(width, height) || TIFFNumberOfDirectories(t) != 1)
    return std::nullopt;
  G4Page page;
  page.width = static_cast<int>(width);
  page.height = static_cast<int>(height);
  float resX = 0, resY = 0;
  uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (TIFFGetField(t, TIFFTAG_XRESOLUTION, &resX) && resX > 0 && unit != RESUNIT_NONE) {
    if (!TIFFGetField(t, TIFFTAG_YRESOLUTION, &resY) || !(resY > 0)) resY = resX;
    const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    page.dpiX = resX * perInch;
    page.dpiY = resY * perInch;
  }
  const tmsize_t size = TIFFRawStripSize(t, 0);
  if (size <= 0) return std::nullopt;
  page.strip.resize(static_cast<std::size_t>(size));
  if (TIFFReadRawStrip(t, 0, page.strip.data(), size) != size || !endsWithEofb(page.strip))
    return std::nullopt;
  std::vector<uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize64(t)));
  for (uint32_t y = 0; y < height; ++y)
    if (TIFFReadScanline(t, row.data(), y, 0) < 0 || !in.error.empty()) return std::nullopt;
  return page;
}

}  // namespace formats
