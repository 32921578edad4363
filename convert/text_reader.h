#pragma once
#include <memory>
#include <string>
#include <vector>

#include "formats/pdf/document_pdf.h"
#include "formats/picture.h"
#include "sys/result.h"

namespace convert {

// The text of one page as the OCR engine read it.
struct PageText {
  std::string text;  // UTF-8, lines ending in '\n'
  std::string hocr;  // the page's ocr_page element
  std::vector<formats::TextLine> lines;
};

// What a caller needs of a page's text: making the rest would cost time.
enum TextParts : unsigned { plainText = 1, hocrText = 2, textLines = 4 };

// An OCR engine with its languages loaded, for one thread: made once per worker, it
// reads page after page.
class TextReader {
 public:
  virtual ~TextReader() = default;
  // `page` is grey (read before the threshold) or line art; `index` counts from 0.
  virtual sys::Result<PageText> read(const formats::Picture& page, int index, unsigned parts) = 0;
  // The engine's glyphless font for the text layer of a PDF file (may be empty).
  virtual const std::vector<uint8_t>& pdfFont() const = 0;
  // What makes the start of an hOCR file ("tesseract 5.3.0").
  virtual std::string systemName() const = 0;
};

// False in the converter that is linked statically: it hands --ocr to the OCR
// converter (ocr_program.cpp), which links libtesseract.
bool textReaderBuiltIn();

// An engine for "eng", "eng+deu" ...; a language that is not installed is named with
// the Debian package that brings it.
sys::Result<std::unique_ptr<TextReader>> makeTextReader(const std::string& languages);

// The engine of the calling thread, made on its first call.
sys::Result<TextReader*> threadTextReader(const std::string& languages);

// Runs the OCR converter with the same command line; returns only when it cannot be
// started (the exit status to give).
int runOcrProgram(int argc, char** argv);

}  // namespace convert
