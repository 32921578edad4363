#include <cctype>

#include "convert_options.h"

namespace convert {

// The output's format from its extension, as the two-name form takes it.
std::optional<std::string> formatOfName(Options& out, const char* formatList) {
  if (out.format || out.text) return std::nullopt;
  const std::size_t dot = out.output.rfind('.');
  const std::size_t slash = out.output.rfind('/');
  if (out.output == "-") return "standard output needs --format";
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return "'" + out.output + "' has no extension: give --format";
  const std::string extension = out.output.substr(dot + 1);
  if (!setTextOutput(extension, out)) out.format = formats::outputFormatNamed(extension);
  if (!out.format && !out.text)
    return "'" + out.output + "': the extension names no format; give --format (" + formatList + ")";
  return std::nullopt;
}

bool setTextOutput(const std::string& name, Options& out) {
  if (name == "txt" || name == "hocr") {
    out.text = name == "txt" ? TextOutput::txt : TextOutput::hocr;
    out.format.reset();
    return true;
  }
  out.text.reset();
  return false;
}

// Language codes as Tesseract's files are named: letters, digits and '_', joined by '+'.
// Nothing else, so that a language never names a file outside the data folder.
std::optional<std::string> checkLanguages(const std::string& languages) {
  bool emptyName = true;
  for (const char c : languages) {
    if (c == '+') {
      if (emptyName) break;
      emptyName = true;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      emptyName = false;
    } else {
      return "'" + languages + "' is not a list of languages such as eng or eng+deu";
    }
  }
  if (emptyName) return "'" + languages + "' is not a list of languages such as eng or eng+deu";
  return std::nullopt;
}

std::optional<std::string> finishBundle(const std::vector<std::string>& positional, Options& out) {
  if (!out.outputDir.empty()) return "--bundle writes one file: give INPUT... OUTPUT, not -d DIR";
  if (positional.size() < 2) return positional.empty() ? "no input and no output" : "no output";
  out.inputs.assign(positional.begin(), positional.end() - 1);
  out.output = positional.back();
  if (const auto bad = formatOfName(out, "pdf tif txt hocr")) return bad;
  const bool holdsPages = out.text || out.format == formats::OutputFormat::pdf ||
                          out.format == formats::OutputFormat::g4 || out.format == formats::OutputFormat::tif;
  if (!holdsPages) {
    if (!out.bundle) return "more than one input needs -d DIR";
    return std::string("--bundle makes one .pdf, .tif, .txt or .hocr file, not ") +
           formats::extensionOf(*out.format);
  }
  // The editor's TIFF holds one page; a bundle is a G4 TIFF.
  if (out.format == formats::OutputFormat::tif) out.format = formats::OutputFormat::g4;
  out.bundle = true;
  return std::nullopt;
}

std::optional<std::string> checkOcr(Options& out) {
  if (out.text) out.ocr = true;
  if (out.ocr && out.format && out.format != formats::OutputFormat::pdf)
    return std::string("--ocr writes the text as .txt, .hocr or a searchable .pdf, not ") +
           formats::extensionOf(*out.format);
  return std::nullopt;
}

}  // namespace convert
