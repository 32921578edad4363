#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/picture.h"

namespace tess {
class ByteSink;
}

namespace formats {

// What the converter writes: the editor's six formats, byte for byte as the editor
// saves them, and four of today's.
enum class OutputFormat : uint8_t { tif, cut, img, pcx, ocr, msp, png, pbm, g4, pdf };

// "tif", "cut", ... as --format names them; nothing for another word.
std::optional<OutputFormat> outputFormatNamed(const std::string& name);
// The extension of an output file (".tif" for G4 too).
const char* extensionOf(OutputFormat format);
bool isEditorFormat(OutputFormat format);
// G4 TIFF and PDF hold every page in one file; the rest one page a file.
bool holdsManyPages(OutputFormat format);

// The resolution written where a picture does not tell: the editor's scanner's.
constexpr double defaultDpi = 300;
inline double dpiOrDefault(double dpi) { return dpi > 0 ? dpi : defaultDpi; }

struct WriteSettings {
  uint16_t adapter = 4;              // display adapter code for the PCX header (VGA)
  std::optional<uint32_t> pageTag;   // tag 285; else the picture's own, else 0
};

// The file of one line-art page in an editor format. The page must fit the editor's
// page (1264 x 1242); a width that is not a multiple of 8 is filled out with white,
// as the editor's rows are whole bytes.
sys::Result<std::vector<uint8_t>> encodeEditorFormat(OutputFormat format, const Picture& page,
                                                     const WriteSettings& settings);
// The same into a sink, as the writers make the bytes.
sys::Status encodeEditorFormat(OutputFormat format, const Picture& page, const WriteSettings& settings,
                               tess::ByteSink& out);

// Today's formats, at the picture's own size: 1-bit PNG with its resolution, raw PBM,
// and CCITT G4 TIFF of every page.
sys::Result<std::vector<uint8_t>> encodePng(const Picture& page);
sys::Result<std::vector<uint8_t>> encodePbm(const Picture& page);
sys::Result<std::vector<uint8_t>> encodeG4Tiff(const std::vector<Picture>& pages);

}  // namespace formats
