// The programs' PNG files and pictures and the printer's Flate compression, by the PNG
// module (host/modules/modules.h): libpng and zlib are mapped the first time one is needed, not
// at every start. Tests and the converter link the real functions instead.
#include "convert/readers.h"
#include "host/modules/modules.h"
#include "host/png1.h"
#include "host/virtual_printer_pdf.h"

namespace host {

namespace {

namespace fs = std::filesystem;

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

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

bool writePng1(const fs::path& file, int width, int height, const uint8_t* rows, std::size_t stride,
               PngDensity density, std::string* error) {
  const sys::Result<const PngCalls*> calls = pngCalls();
  if (!calls) {
    setError(error, "cannot write " + file.string() + ": " + calls.error());
    return false;
  }
  std::string reason;
  if ((*calls)->writePng1(file, width, height, rows, stride, density, reason)) return true;
  setError(error, reason);
  return false;
}

bool readPng1(const fs::path& file, Png1Reading& out, std::string* error) {
  const sys::Result<const PngCalls*> calls = pngCalls();
  if (!calls) {
    setError(error, "cannot read " + file.string() + ": " + calls.error());
    return false;
  }
  std::string reason;
  if ((*calls)->readPng1(file, out, reason)) return true;
  setError(error, reason);
  return false;
}

namespace vprint {

bool flateRows(std::span<const uint8_t> rows, std::vector<uint8_t>& out, std::string* error) {
  const sys::Result<const PngCalls*> calls = pngCalls();
  if (!calls) {
    setError(error, "cannot compress a page for the PDF file: " + calls.error());
    return false;
  }
  std::string reason;
  if ((*calls)->flateRows(rows, out, reason)) return true;
  setError(error, reason);
  return false;
}

}  // namespace vprint

}  // namespace host

namespace convert {

Picture readPng(std::span<const uint8_t> bytes) {
  const sys::Result<const host::PngCalls*> calls = host::pngCalls();
  if (!calls) throw Error(calls.error());
  std::string error;
  Picture picture;
  if (!(*calls)->readPng(bytes, picture, error)) throw Error(error);
  return picture;
}

}  // namespace convert
