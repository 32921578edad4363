// The programs' PNG files and pictures and the printer's Flate compression, by the PNG
// module (host/modules.h): libpng and zlib are mapped the first time one is needed, not
// at every start. Tests and the converter link the real functions instead.
#include "formats/pdf/pdf_writer.h"
#include "formats/png/png_writer.h"
#include "formats/readers.h"
#include "host/modules.h"

namespace host {

namespace {

const PngCalls* pngCalls(std::string& error) {
  static const PngCalls* calls = nullptr;
  if (!calls) {
    auto entry = reinterpret_cast<PngCallsEntry>(moduleEntry(pngModule, pngEntry, error));
    if (entry) calls = entry();
  }
  return calls;
}

}  // namespace

}  // namespace host

namespace formats {

sys::Result<std::vector<uint8_t>> encodePng1(int width, int height, const uint8_t* rows, std::size_t stride,
                                             PngDensity density) {
  std::string reason;
  const host::PngCalls* calls = host::pngCalls(reason);
  std::vector<uint8_t> bytes;
  if (!calls || !calls->encodePng1(width, height, rows, stride, density, bytes, reason)) return sys::fail(reason);
  return bytes;
}

sys::Result<std::vector<uint8_t>> flateRows(std::span<const uint8_t> rows) {
  std::string reason;
  const host::PngCalls* calls = host::pngCalls(reason);
  std::vector<uint8_t> out;
  if (calls && calls->flateRows(rows, out, reason)) return out;
  return sys::fail(calls ? reason : "cannot compress a page for the PDF file: " + reason);
}

sys::Result<Picture> readPng(std::span<const uint8_t> bytes) {
  std::string error;
  const host::PngCalls* calls = host::pngCalls(error);
  Picture picture;
  if (!calls || !calls->readPng(bytes, picture, error)) return sys::fail(error);
  return picture;
}

}  // namespace formats
