// Which format a file is, by its first bytes: apart from the readers, so that a program
// that reads one format (a build tool, the browser's page) takes no other reader with it.
#include <cctype>
#include <cstring>

#include "formats/msp/msp_layout.h"
#include "formats/ocr/ocr_layout.h"
#include "formats/pcx/pcx_layout.h"
#include "formats/readers.h"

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

}  // namespace formats
