#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch.h"
#include "doc_tools.h"
#include "stitch.h"
#include "formats/lineart.h"
#include "formats/writers.h"

namespace convert {

struct Crop {
  int x = 0, y = 0, width = 0, height = 0;
};

// The text an OCR run writes where the output is not a PDF file.
enum class TextOutput : uint8_t { txt, hocr };

struct Options {
  std::vector<std::string> inputs;
  std::string output;     // the two-name form
  std::string outputDir;  // -d
  std::optional<formats::OutputFormat> format;
  std::optional<int> threshold;  // empty: automatic
  formats::Halftone halftone = formats::Halftone::threshold;
  std::optional<Crop> crop;
  formats::WriteSettings settings;
  int jobs = 1;
  bool ocr = false;                  // read the text of the pages
  std::string languages = "eng";     // --lang
  std::optional<TextOutput> text;    // the output is the text (txt or hocr), read by OCR
  bool bundle = false;               // every input into the one output file
  bool force = false;
  DocOptions doc;  // doc_tools.h
  BatchOptions batch;  // batch.h
  StitchOptions stitch;  // stitch.h; inputs are the strips
  bool help = false;
  bool version = false;
};

// Parses the command line; on a mistake returns the reason (exit status 2).
std::optional<std::string> parseOptions(int argc, char** argv, Options& out);

const char* usageText();

// The OCR and bundle options (ocr_options.cpp): the part of --format and an output's
// extension that names a text, and the checks of the command line as a whole.
bool setTextOutput(const std::string& name, Options& out);
// The output format from OUTPUT's extension unless --format or a text output gave it;
// the reason when it names none (`formatList` the formats the message offers).
std::optional<std::string> formatOfName(Options& out, const char* formatList);
std::optional<std::string> checkLanguages(const std::string& languages);
// Several inputs and one output file: a bundle, when the output can hold the pages.
std::optional<std::string> finishBundle(const std::vector<std::string>& positional, Options& out);
std::optional<std::string> checkOcr(Options& out);

}  // namespace convert
