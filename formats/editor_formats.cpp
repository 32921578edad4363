#include <memory>

#include "formats/cut/cut_writer.h"
#include "formats/img/img_writer.h"
#include "formats/msp/msp_writer.h"
#include "formats/ocr/ocr_writer.h"
#include "formats/page_memory.h"
#include "formats/pcx/pcx_writer.h"
#include "formats/tiff/tiff_writer.h"
#include "formats/writers.h"

namespace formats {

std::optional<OutputFormat> outputFormatNamed(const std::string& name) {
  static constexpr struct {
    const char* name;
    OutputFormat format;
  } names[] = {{"tif", OutputFormat::tif}, {"tiff", OutputFormat::tif}, {"cut", OutputFormat::cut},
               {"img", OutputFormat::img}, {"pcx", OutputFormat::pcx},  {"ocr", OutputFormat::ocr},
               {"msp", OutputFormat::msp}, {"png", OutputFormat::png},  {"pbm", OutputFormat::pbm},
               {"g4", OutputFormat::g4},   {"pdf", OutputFormat::pdf}};
  std::string lower;
  for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const auto& n : names)
    if (lower == n.name) return n.format;
  return std::nullopt;
}

const char* extensionOf(OutputFormat format) {
  switch (format) {
    case OutputFormat::tif:
    case OutputFormat::g4: return ".tif";
    case OutputFormat::cut: return ".cut";
    case OutputFormat::img: return ".img";
    case OutputFormat::pcx: return ".pcx";
    case OutputFormat::ocr: return ".ocr";
    case OutputFormat::msp: return ".msp";
    case OutputFormat::png: return ".png";
    case OutputFormat::pbm: return ".pbm";
    case OutputFormat::pdf: return ".pdf";
  }
  return "";
}

bool isEditorFormat(OutputFormat format) {
  return format == OutputFormat::tif || format == OutputFormat::cut || format == OutputFormat::img ||
         format == OutputFormat::pcx || format == OutputFormat::ocr || format == OutputFormat::msp;
}

bool holdsManyPages(OutputFormat format) { return format == OutputFormat::g4 || format == OutputFormat::pdf; }

sys::Result<std::vector<uint8_t>> encodeEditorFormat(OutputFormat format, const Picture& page,
                                                     const WriteSettings& settings) {
  tess::MemorySink sink;
  if (const sys::Status encoded = encodeEditorFormat(format, page, settings, sink); !encoded)
    return encoded.failure();
  return sink.bytes();
}

sys::Status encodeEditorFormat(OutputFormat format, const Picture& page, const WriteSettings& settings,
                               tess::ByteSink& sink) {
  auto memory = std::make_unique<pc::Memory>();
  const sys::Result<tess::PageRect> rect = placeOnPage(*memory, page);
  if (!rect) return rect.failure();
  return encodePlacedPage(format, *memory, *rect, page.pageTag, settings, sink);
}

sys::Status encodePlacedPage(OutputFormat format, const pc::Memory& memory, const tess::PageRect& rect,
                      std::optional<uint32_t> pageTag, const WriteSettings& settings, tess::ByteSink& sink) {
  bool ok = false;
  switch (format) {
    case OutputFormat::tif:
      ok = tess::encodeTiffImage(memory, rect, settings.pageTag.value_or(pageTag.value_or(0)), sink);
      break;
    case OutputFormat::cut: ok = tess::encodeCutImage(memory, rect, sink); break;
    case OutputFormat::img: ok = tess::encodeImgImage(memory, rect, sink); break;
    case OutputFormat::pcx: ok = tess::encodePcxImage(memory, rect, settings.adapter, sink); break;
    case OutputFormat::ocr: ok = tess::encodeOcrImage(memory, rect, sink); break;
    case OutputFormat::msp: ok = tess::encodeMspImage(memory, rect, sink); break;
    default: return sys::fail("not one of the editor's formats");
  }
  if (!ok) return sys::fail("the picture does not fit the page");
  return {};
}

}  // namespace formats
