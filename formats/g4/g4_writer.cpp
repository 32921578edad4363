#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "formats/detail/tiff_messages.h"
#include "formats/writers.h"

namespace formats {

namespace {

// Written by libtiff into memory.
struct MemoryOut {
  std::vector<uint8_t> bytes;
  uint64_t at = 0;
  std::string error;
};

tmsize_t outRead(thandle_t h, void* data, tmsize_t count) {
  auto* f = static_cast<MemoryOut*>(h);
  if (count <= 0 || f->at >= f->bytes.size()) return 0;
  const auto n = static_cast<tmsize_t>(std::min<uint64_t>(static_cast<uint64_t>(count), f->bytes.size() - f->at));
  std::memcpy(data, f->bytes.data() + f->at, static_cast<std::size_t>(n));
  f->at += static_cast<uint64_t>(n);
  return n;
}
tmsize_t outWrite(thandle_t h, void* data, tmsize_t count) {
  auto* f = static_cast<MemoryOut*>(h);
  if (count < 0) return 0;
  const uint64_t end = f->at + static_cast<uint64_t>(count);
  if (end > f->bytes.size()) f->bytes.resize(end);
  std::memcpy(f->bytes.data() + f->at, data, static_cast<std::size_t>(count));
  f->at = end;
  return count;
}
toff_t outSeek(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<MemoryOut*>(h);
  const uint64_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->bytes.size() : 0;
  f->at = base + offset;
  return f->at;
}
int outClose(thandle_t) { return 0; }
toff_t outSize(thandle_t h) { return static_cast<MemoryOut*>(h)->bytes.size(); }
int outMap(thandle_t, void**, toff_t*) { return 0; }
void outUnmap(thandle_t, void*, toff_t) {}

}  // namespace

sys::Result<std::vector<uint8_t>> encodeG4Tiff(const std::vector<Picture>& pages) {
  MemoryOut file;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, tiffFailed, &file.error);
  TIFFOpenOptionsSetWarningHandlerExtR(options, tiffWarned, nullptr);
  struct Closer {
    void operator()(TIFF* t) const { TIFFClose(t); }
  };
  std::unique_ptr<TIFF, Closer> tif(
      TIFFClientOpenExt("g4", "w", &file, outRead, outWrite, outSeek, outClose, outSize, outMap, outUnmap, options));
  TIFFOpenOptionsFree(options);
  auto failed = [&]() { return sys::fail("cannot encode G4 TIFF" + (file.error.empty() ? "" : ": " + file.error)); };
  if (!tif) return failed();
  std::vector<uint8_t> row;
  for (std::size_t n = 0; n < pages.size(); ++n) {
    const Picture& page = pages[n];
    if (page.bits.empty()) return sys::fail("no line art to write");
    TIFF* t = tif.get();
    TIFFSetField(t, TIFFTAG_SUBFILETYPE, pages.size() > 1 ? FILETYPE_PAGE : 0);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(page.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(page.height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(page.height));
    TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(dpiOrDefault(page.dpiX)));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(dpiOrDefault(page.dpiY)));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (pages.size() > 1)
      TIFFSetField(t, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(n), static_cast<uint16_t>(pages.size()));
    row.resize(page.stride());
    for (int y = 0; y < page.height; ++y) {
      // Min-is-white: ink is a set bit.
      const uint8_t* in = page.row(y);
      for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(~in[i]);
      if (TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0) < 0) return failed();
    }
    if (!TIFFWriteDirectory(t)) return failed();
  }
  tif.reset();
  if (!file.error.empty()) return failed();
  return std::move(file.bytes);
}

}  // namespace formats
