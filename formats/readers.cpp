#include "formats/readers.h"

#include <cctype>
#include <cstring>

#include "formats/detail/byte_reader.h"
#include "formats/msp/msp_layout.h"
#include "formats/ocr/ocr_layout.h"
#include "formats/pcx/pcx_layout.h"

namespace formats {

namespace {

bool startsWith(std::span<const uint8_t> bytes, const char* magic, std::size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// A CUT file has no signature: its reserved word is 0 and its first line holds run
// codes that end in a 0 exactly where its length says.
bool looksLikeCut(std::span<const uint8_t> bytes) {
  if (bytes.size() < 9 || bytes[4] != 0 || bytes[5] != 0) return false;
  const int width = bytes[0] | bytes[1] << 8;
  if (width == 0 || (bytes[2] | bytes[3] << 8) == 0) return false;
  const std::size_t length = bytes[6] | bytes[7] << 8;
  if (length < 1 || bytes.size() - 8 < length || bytes[8 + length - 1] != 0) return false;
  std::size_t at = 8;
  int pixels = 0;
  while (at < 8 + length - 1) {
    const uint8_t code = bytes[at];
    if (code == 0) return false;
    at += code & 0x80 ? 2 : 1 + (code & 0x7F);
    pixels += code & 0x7F;
  }
  return at == 8 + length - 1 && pixels == width;
}

bool looksLikeImg(std::span<const uint8_t> bytes) {
  if (bytes.size() < 16) return false;
  auto word = [&](int at) { return bytes[at] << 8 | bytes[at + 1]; };
  return word(0) >= 1 && word(0) <= 3 && word(2) >= 8 && word(2) <= 64 && word(4) >= 1 && word(4) <= 8 &&
         word(6) >= 1 && word(6) <= 8;
}

}  // namespace

InputFormat sniffFormat(std::span<const uint8_t> bytes) {
  if (startsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return InputFormat::png;
  if (startsWith(bytes, "II*\0", 4) || startsWith(bytes, "MM\0*", 4) || startsWith(bytes, "II+\0", 4) ||
      startsWith(bytes, "MM\0+", 4))
    return InputFormat::tiff;
  if (bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6' &&
      (std::isspace(bytes[2]) || bytes[2] == '#'))
    return InputFormat::pnm;
  if (startsWith(bytes, "\xFF\xD8\xFF", 3)) return InputFormat::jpeg;
  if (bytes.size() >= 12 && startsWith(bytes, "RIFF", 4) && std::memcmp(bytes.data() + 8, "WEBP", 4) == 0)
    return InputFormat::webp;
  if (startsWith(bytes, tess::ocr::signature, tess::ocr::signatureBytes)) return InputFormat::ocr;
  if (startsWith(bytes, tess::msp::plainSignature, tess::msp::signatureBytes) ||
      startsWith(bytes, tess::msp::encodedSignature, tess::msp::signatureBytes))
    return InputFormat::msp;
  if (bytes.size() >= tess::pcx::headerBytes && bytes[tess::pcx::manufacturer] == tess::pcx::manufacturerByte &&
      bytes[tess::pcx::version] <= 5 && bytes[tess::pcx::encoding] <= tess::pcx::runLengthEncoded)
    return InputFormat::pcx;
  if (looksLikeImg(bytes)) return InputFormat::img;
  if (looksLikeCut(bytes)) return InputFormat::cut;
  return InputFormat::unknown;
}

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
