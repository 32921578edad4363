#include "formats/readers.h"

#include <cctype>
#include <cstring>

#include "formats/detail/byte_reader.h"
#include "formats/msp/msp_layout.h"
#include "formats/ocr/ocr_layout.h"
#include "formats/pcx/pcx_layout.h"

namespace formats {

const char* formatName(InputFormat format) {
  switch (format) {
    case InputFormat::png: return "PNG";
    case InputFormat::pnm: return "netpbm";
    case InputFormat::tiff: return "TIFF";
    case InputFormat::cut: return "CUT";
    case InputFormat::img: return "IMG";
    case InputFormat::pcx: return "PCX";
    case InputFormat::ocr: return "OCR";
    case InputFormat::msp: return "MSP";
    case InputFormat::jpeg: return "JPEG";
    case InputFormat::webp: return "WebP";
    case InputFormat::unknown: break;
  }
  return "unknown";
}

sys::Result<Picture> readPage(InputFormat format, std::span<const uint8_t> bytes) {
  switch (format) {
    case InputFormat::png: return readPng(bytes);
    case InputFormat::pnm: return readPnm(bytes);
    case InputFormat::cut: return readCut(bytes);
    case InputFormat::img: return readImg(bytes);
    case InputFormat::pcx: return readPcx(bytes);
    case InputFormat::ocr: return readOcr(bytes);
    case InputFormat::msp: return readMsp(bytes);
    case InputFormat::tiff: return sys::fail("a TIFF file is read by readTiff");
    case InputFormat::jpeg:
    case InputFormat::webp:
    case InputFormat::unknown: break;
  }
  return sys::fail(unknownFormatMessage);
}

std::optional<DeclaredSize> declaredSize(std::span<const uint8_t> bytes) {
  // The signature, then the header chunk first: its length, "IHDR", width, height.
  if (bytes.size() < 24 || sniffFormat(bytes) != InputFormat::png ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  auto big32 = [&](std::size_t at) {
    return long{bytes[at]} << 24 | long{bytes[at + 1]} << 16 | long{bytes[at + 2]} << 8 | long{bytes[at + 3]};
  };
  return DeclaredSize{big32(16), big32(20)};
}

std::string brokenOffLine(const std::string& file, std::size_t pagesRead, const std::string& reason) {
  return "page " + std::to_string(pagesRead + 1) + " of " + file + ": " + reason + "; " +
         std::to_string(pagesRead) + (pagesRead == 1 ? " page read" : " pages read");
}

}  // namespace formats
