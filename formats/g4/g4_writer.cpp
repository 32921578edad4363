#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "formats/detail/tiff_memory.h"
#include "formats/writers.h"

namespace formats {

sys::Result<std::vector<uint8_t>> encodeG4Tiff(const std::vector<Picture>& pages) {
  std::vector<uint8_t> bytes;
  TiffMemory file{{}, &bytes, 0, {}};
  TiffHandle tif = openTiffInMemory(file, "g4", "w");
  auto failed = [&]() { return sys::fail("cannot encode G4 TIFF" + (file.error.empty() ? "" : ": " + file.error)); };
  if (!tif) return failed();
  for (std::size_t n = 0; n < pages.size(); ++n) {
    const Picture& page = pages[n];
    if (page.bits.empty()) return sys::fail("no line art to write");
    TIFF* t = tif.get();
    TIFFSetField(t, TIFFTAG_SUBFILETYPE, pages.size() > 1 ? FILETYPE_PAGE : 0);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(dpiOrDefault(page.dpiX)));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(dpiOrDefault(page.dpiY)));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (pages.size() > 1)
      TIFFSetField(t, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(n), static_cast<uint16_t>(pages.size()));
    if (!writeG4Rows(t, page)) return failed();
    if (!TIFFWriteDirectory(t)) return failed();
  }
  tif.reset();
  if (!file.error.empty()) return failed();
  return bytes;
}

}  // namespace formats
