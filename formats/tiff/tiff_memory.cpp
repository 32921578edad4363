#include "formats/detail/tiff_memory.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace formats {

namespace {

std::span<const uint8_t> contents(const TiffMemory& f) {
  return f.out ? std::span<const uint8_t>(*f.out) : f.bytes;
}

tmsize_t memRead(thandle_t h, void* into, tmsize_t count) {
  auto* f = static_cast<TiffMemory*>(h);
  const std::span<const uint8_t> bytes = contents(*f);
  if (count <= 0 || f->at >= bytes.size()) return 0;
  const auto n = static_cast<tmsize_t>(std::min<uint64_t>(static_cast<uint64_t>(count), bytes.size() - f->at));
  std::memcpy(into, bytes.data() + f->at, static_cast<std::size_t>(n));
  f->at += static_cast<uint64_t>(n);
  return n;
}

tmsize_t memWrite(thandle_t h, void* data, tmsize_t count) {
  auto* f = static_cast<TiffMemory*>(h);
  if (!f->out || count < 0) return 0;
  const uint64_t end = f->at + static_cast<uint64_t>(count);
  if (end > f->out->size()) f->out->resize(end);
  std::memcpy(f->out->data() + f->at, data, static_cast<std::size_t>(count));
  f->at = end;
  return count;
}

toff_t memSeek(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<TiffMemory*>(h);
  const uint64_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? contents(*f).size() : 0;
  f->at = base + offset;
  return f->at;
}

int memClose(thandle_t) { return 0; }

toff_t memSize(thandle_t h) { return contents(*static_cast<TiffMemory*>(h)).size(); }

// A file being read is mapped as it is; one being written is not.
int memMap(thandle_t h, void** base, toff_t* size) {
  auto* f = static_cast<TiffMemory*>(h);
  if (f->out) return 0;
  *base = const_cast<uint8_t*>(f->bytes.data());
  *size = f->bytes.size();
  return 1;
}

void memUnmap(thandle_t, void*, toff_t) {}

int tiffFailed(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* message = static_cast<std::string*>(user);
  if (!message->empty()) return 1;  // the first error is the cause
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  *message = module && *module ? std::string(module) + ": " + text : text;
  return 1;
}

int tiffWarned(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

TiffHandle openTiffInMemory(TiffMemory& file, const char* name, const char* mode, tmsize_t maxAllocation) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, tiffFailed, &file.error);
  TIFFOpenOptionsSetWarningHandlerExtR(options, tiffWarned, nullptr);
  if (maxAllocation > 0) TIFFOpenOptionsSetMaxSingleMemAlloc(options, maxAllocation);
  TiffHandle tif(TIFFClientOpenExt(name, mode, &file, memRead, memWrite, memSeek, memClose, memSize, memMap,
                                   memUnmap, options));
  TIFFOpenOptionsFree(options);
  return tif;
}

bool writeG4Rows(TIFF* t, const Picture& page) {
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
    if (TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0) < 0) return false;
  }
  return true;
}

}  // namespace formats
