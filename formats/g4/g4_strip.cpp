#include "formats/g4/g4_strip.h"

#include <tiffio.h>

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
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(page.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(page.height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(page.height));
    std::vector<uint8_t> row(page.stride());
    for (int y = 0; y < page.height; ++y) {
      const uint8_t* in = page.row(y);
      for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(~in[i]);
      if (TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0) < 0) return failed(out.error);
    }
    if (!TIFFWriteDirectory(t)) return failed(out.error);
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
