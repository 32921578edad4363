// The programs' PNG files and pictures and the printer's Flate compression, by the PNG
// module (host/modules/modules.h): libpng and zlib are mapped the first time one is
// needed, not at every start. Tests and the converter link the real functions instead.
#include "formats/pdf/pdf_writer.h"
#include "formats/png/png_writer.h"
#include "formats/readers.h"
#include "host/modules/modules.h"

namespace host {

namespace {

// The module's table, loaded at the first call; a reason when it cannot be.
sys::Result<const PngCalls*> pngCalls() {
  static const PngCalls* calls = nullptr;
  if (!calls) {
    const sys::Result<void*> entry = moduleEntry(pngModule, pngEntry);
    if (!entry) return entry.failure();
    calls = reinterpret_cast<PngCallsEntry>(*entry)();
  }
  return calls;
}

}  // namespace

}  // namespace host

namespace formats {

sys::Result<std::vector<uint8_t>> encodePng1(int width, int height, const uint8_t* rows, std::size_t stride,
                                             PngDensity density) {
  const sys::Result<const host::PngCalls*> calls = host::pngCalls();
  if (!calls) return calls.failure();
  std::string reason;
  std::vector<uint8_t> bytes;
  if (!(*calls)->encodePng1(width, height, rows, stride, density, bytes, reason)) return sys::fail(reason);
  return bytes;
}

sys::Result<std::vector<uint8_t>> flateRows(std::span<const uint8_t> rows) {
  const sys::Result<const host::PngCalls*> calls = host::pngCalls();
  if (!calls) return calls.failure("cannot compress a page for the PDF file: ");
  std::string reason;
  std::vector<uint8_t> out;
  if (!(*calls)->flateRows(rows, out, reason)) return sys::fail(reason);
  return out;
}

sys::Result<Picture> readPng(std::span<const uint8_t> bytes) {
  const sys::Result<const host::PngCalls*> calls = host::pngCalls();
  if (!calls) return calls.failure();
  std::string error;
  Picture picture;
  if (!(*calls)->readPng(bytes, picture, error)) return sys::fail(error);
  return picture;
}

}  // namespace formats
