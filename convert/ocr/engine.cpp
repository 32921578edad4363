// The OCR engine: libtesseract, one TessBaseAPI a worker.
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "convert/text_reader.h"
#include "formats/pdf/document_pdf.h"

namespace convert {

namespace {

// Where Tesseract looks for its languages: TESSDATA_PREFIX, else where the library's
// own package puts them.
std::string tessdataDir() {
  const char* prefix = std::getenv("TESSDATA_PREFIX");
  std::string dir = prefix && *prefix ? prefix : TESSARON_TESSDATA_DIR;
  if (dir.back() != '/') dir += '/';
  return dir;
}

// Debian names a language's package after its code, "chi_sim" as tesseract-ocr-chi-sim.
std::string packageOf(std::string language) {
  for (char& c : language)
    c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "tesseract-ocr-" + language;
}

class TesseractReader final : public TextReader {
 public:
  sys::Status start(const std::string& languages) {
    const std::string dir = tessdataDir();
    std::size_t from = 0;
    for (;;) {
      const std::size_t plus = languages.find('+', from);
      const std::string one =
          languages.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
      if (::access((dir + one + ".traineddata").c_str(), R_OK) != 0)
        return sys::fail("the OCR language '" + one + "' is not installed in " + dir + " (Debian package " +
                         packageOf(one) + ")");
      if (plus == std::string::npos) break;
      from = plus + 1;
    }
    // Tesseract's notes go nowhere: the converter reports for itself.
    api_.SetVariable("debug_file", "/dev/null");
    if (api_.Init(dir.c_str(), languages.c_str(), tesseract::OEM_DEFAULT) != 0)
      return sys::fail("Tesseract cannot load the languages " + languages + " from " + dir);
    std::ifstream font(dir + "pdf.ttf", std::ios::binary);
    if (font) font_.assign(std::istreambuf_iterator<char>(font), {});
    return {};
  }

  sys::Result<PageText> read(const formats::Picture& page, int index, unsigned parts) override {
    if (page.isGrey())
      api_.SetImage(page.grey.data(), page.width, page.height, 1, page.width);
    else
      // One bit a pixel, the first in the top bit, a set bit white: the page's own rows.
      api_.SetImage(page.bits.data(), page.width, page.height, 0, static_cast<int>(page.stride()));
    api_.SetSourceResolution(static_cast<int>(std::lround(formats::documentDpi(page.dpiY))));
    if (api_.Recognize(nullptr) != 0) return sys::fail("Tesseract could not read the page");
    PageText out;
    if (parts & plainText) {
      const std::unique_ptr<char[]> text(api_.GetUTF8Text());
      if (text) out.text = text.get();
    }
    if (parts & hocrText) {
      const std::unique_ptr<char[]> hocr(api_.GetHOCRText(index));
      if (hocr) out.hocr = hocr.get();
    }
    const std::unique_ptr<tesseract::ResultIterator> it(parts & textLines ? api_.GetIterator() : nullptr);
    if (it && !it->Empty(tesseract::RIL_WORD)) {
      do {
        if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
          formats::TextLine line;
          it->BoundingBox(tesseract::RIL_TEXTLINE, &line.box.left, &line.box.top, &line.box.right,
                          &line.box.bottom);
          int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
          line.baseline =
              it->Baseline(tesseract::RIL_TEXTLINE, &x1, &y1, &x2, &y2) ? (y1 + y2) / 2 : line.box.bottom;
          out.lines.push_back(std::move(line));
        }
        if (out.lines.empty()) continue;
        const std::unique_ptr<char[]> word(it->GetUTF8Text(tesseract::RIL_WORD));
        if (!word || word[0] == 0) continue;
        formats::TextWord w;
        it->BoundingBox(tesseract::RIL_WORD, &w.box.left, &w.box.top, &w.box.right, &w.box.bottom);
        w.text = word.get();
        out.lines.back().words.push_back(std::move(w));
      } while (it->Next(tesseract::RIL_WORD));
    }
    api_.Clear();
    return out;
  }

  const std::vector<uint8_t>& pdfFont() const override { return font_; }
  std::string systemName() const override {
    return std::string("tesseract ") + tesseract::TessBaseAPI::Version();
  }

 private:
  tesseract::TessBaseAPI api_;
  std::vector<uint8_t> font_;
};

}  // namespace

bool textReaderBuiltIn() { return true; }

sys::Result<std::unique_ptr<TextReader>> makeTextReader(const std::string& languages) {
  auto reader = std::make_unique<TesseractReader>();
  if (const sys::Status started = reader->start(languages); !started) return started.failure();
  return std::unique_ptr<TextReader>(std::move(reader));
}

}  // namespace convert
