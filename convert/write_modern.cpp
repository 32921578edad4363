#include <png.h>
#include <tiffio.h>

#include <cmath>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "convert/detail/library_messages.h"
#include "convert/writers.h"

namespace convert {

namespace {

double dpiOr300(double dpi) { return dpi > 0 ? dpi : defaultDpi; }

// ---- PNG ----

struct PngOutput {
  std::vector<uint8_t> bytes;
  PngFailure failure;
};

void pngWrite(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  out->bytes.insert(out->bytes.end(), data, data + count);
}
void pngFlush(png_structp) {}

struct PngWrite {
  PngOutput output;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;
  ~PngWrite() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// libpng leaves by longjmp on an error: nothing here may need a destructor.
bool pngEncode(PngWrite& w, const Picture& page) {
  if (setjmp(w.output.failure.jump)) return false;
  png_set_write_fn(w.png, &w.output, pngWrite, pngFlush);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(page.width), static_cast<png_uint_32>(page.height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // pHYs counts pixels per metre.
  png_set_pHYs(w.png, w.info, static_cast<png_uint_32>(std::lround(dpiOr300(page.dpiX) / 0.0254)),
               static_cast<png_uint_32>(std::lround(dpiOr300(page.dpiY) / 0.0254)), PNG_RESOLUTION_METER);
  png_write_info(w.png, w.info);
  png_write_image(w.png, w.rows.data());
  png_write_end(w.png, w.info);
  return true;
}

// ---- G4 TIFF, written by libtiff into memory ----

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

std::vector<uint8_t> encodePng(const Picture& page) {
  if (page.bits.empty()) throw Error("no line art to write");
  PngWrite w;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w.output.failure, pngFailed, pngWarned);
  if (!w.png) throw Error("out of memory");
  w.info = png_create_info_struct(w.png);
  if (!w.info) throw Error("out of memory");
  w.rows.resize(static_cast<std::size_t>(page.height));
  for (int y = 0; y < page.height; ++y) w.rows[static_cast<std::size_t>(y)] = const_cast<uint8_t*>(page.row(y));
  if (!pngEncode(w, page)) throw Error("cannot encode PNG: " + w.output.failure.message);
  return std::move(w.output.bytes);
}

std::vector<uint8_t> encodePbm(const Picture& page) {
  if (page.bits.empty()) throw Error("no line art to write");
  const std::string header = "P4\n" + std::to_string(page.width) + " " + std::to_string(page.height) + "\n";
  std::vector<uint8_t> out(header.begin(), header.end());
  out.reserve(header.size() + page.bits.size());
  // PBM ink is a set bit; the bits past the right edge are 0.
  const int spare = static_cast<int>(page.stride() * 8) - page.width;
  const auto lastMask = static_cast<uint8_t>(0xFF << spare);
  for (int y = 0; y < page.height; ++y) {
    const uint8_t* row = page.row(y);
    for (std::size_t i = 0; i < page.stride(); ++i) out.push_back(static_cast<uint8_t>(~row[i]));
    out.back() &= lastMask;
  }
  return out;
}

std::vector<uint8_t> encodeG4Tiff(const std::vector<Picture>& pages) {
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
  auto failed = [&]() { return Error("cannot encode G4 TIFF" + (file.error.empty() ? "" : ": " + file.error)); };
  if (!tif) throw failed();
  std::vector<uint8_t> row;
  for (std::size_t n = 0; n < pages.size(); ++n) {
    const Picture& page = pages[n];
    if (page.bits.empty()) throw Error("no line art to write");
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
    TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(dpiOr300(page.dpiX)));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(dpiOr300(page.dpiY)));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (pages.size() > 1)
      TIFFSetField(t, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(n), static_cast<uint16_t>(pages.size()));
    row.resize(page.stride());
    for (int y = 0; y < page.height; ++y) {
      // Min-is-white: ink is a set bit.
      const uint8_t* in = page.row(y);
      for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(~in[i]);
      if (TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0) < 0) throw failed();
    }
    if (!TIFFWriteDirectory(t)) throw failed();
  }
  tif.reset();
  if (!file.error.empty()) throw failed();
  return std::move(file.bytes);
}

}  // namespace convert
