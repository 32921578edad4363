#include "convert_options.h"

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace convert {

namespace {

std::optional<long long> integer(const std::string& text, long long low, long long high) {
  if (text.empty() || text[0] == '+' || text[0] == ' ') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno || *end != '\0' || v < low || v > high) return std::nullopt;
  return v;
}

std::optional<Crop> parseCrop(const std::string& text) {
  std::vector<long long> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    const auto v = integer(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from),
                           0, formats::maxSide);
    if (!v) return std::nullopt;
    parts.push_back(*v);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (parts.size() != 4 || parts[2] == 0 || parts[3] == 0) return std::nullopt;
  return Crop{static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2]),
              static_cast<int>(parts[3])};
}

// The PCX header follows the screen the file was saved on.
std::optional<uint16_t> adapterLetter(const std::string& text) {
  if (text.size() != 1) return std::nullopt;
  switch (text[0]) {
    case 'V':
    case 'v':
      return 4;
    case 'E':
    case 'e':
      return 1;
    case 'C':
    case 'c':
      return 8;
    case 'H':
    case 'h':
      return 2;
    default:
      return std::nullopt;
  }
}

}  // namespace

const char* usageText() {
  static const std::string text = std::string("usage: tessaron-convert [OPTIONS] INPUT OUTPUT\n"
         "       tessaron-convert [OPTIONS] INPUT... -d DIR --format FMT\n"
         "       tessaron-convert [OPTIONS] INPUT... OUTPUT.pdf|.tif|.txt|.hocr\n"
         "Converts pictures to and from the editor's formats. FMT: tif cut img pcx ocr msp (the editor's),\n"
         "png pbm g4 (CCITT G4 TIFF) pdf, txt hocr (the text, --ocr); with an OUTPUT name the format\n"
         "follows its extension. Several INPUTs and one .pdf or .tif OUTPUT make one file of every page.\n"
         "INPUT: PNG, PBM/PGM/PPM, TIFF, CUT, IMG, PCX, OCR, MSP, JPEG or WebP; '-' is standard input or output.\n"
         "  -d, --dir DIR          write into DIR, each output named after its input\n"
         "  -f, --format FMT       the output format\n"
         "  --threshold N|auto     grey below N (0 to 255) is ink; auto (default): Otsu's threshold\n"
         "  --dither               error diffusion instead of a plain threshold\n"
         "  --crop X,Y,W,H         convert only this part of each picture\n"
         ) + docUsageText + std::string(
         "  --stitch STRIP... OUTPUT  put strips scanned side by side into one picture\n"
         "  --stitch-down          the same for strips scanned top to bottom\n"
         "  --at X,Y               (before a strip's name) its corner in the first strip, no search\n"
         "  --adapter V|E|C|H      the screen a PCX file is saved on (default V)\n"
         "  --tag N                the value of TIFF tag 285 (default: the input's, else 0)\n"
         "  -j, --jobs N           convert N inputs at once (0: one per processor)\n"
         "  --ocr                  read the text of each page (Tesseract): OUTPUT .txt, .hocr or a\n"
         "                         searchable .pdf\n"
         "  --lang LANG[+LANG...]  the languages of the text (default eng)\n"
         "  --bundle               every input into the one OUTPUT (.pdf or .tif of G4 pages, .txt, .hocr)\n"
         ) + batchUsageText + std::string(
         "  --force                replace existing files\n"
         "  --help, --version\n"
         "Exit status: 0, 1 when some input failed, 2 for bad options.\n");
  return text.c_str();
}

std::optional<std::string> parseOptions(int argc, char** argv, Options& out) {
  std::vector<std::string> positional;
  bool noMoreOptions = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (noMoreOptions || arg == "-" || arg.empty() || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      noMoreOptions = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) == 0) {
      const std::size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        name = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
      }
    } else if (arg.size() > 2) {  // -j4, -dDIR
      name = arg.substr(0, 2);
      inlineValue = arg.substr(2);
    }
    auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    auto flag = [&](bool& target) -> std::optional<std::string> {
      if (inlineValue) return name + " takes no value";
      target = true;
      return std::nullopt;
    };
    std::optional<std::string> problem;
    if (name == "--help" || name == "-h") {
      problem = flag(out.help);
    } else if (name == "--version") {
      problem = flag(out.version);
    } else if (name == "--force") {
      problem = flag(out.force);
    } else if (name == "--ocr") {
      problem = flag(out.ocr);
    } else if (name == "--bundle") {
      problem = flag(out.bundle);
    } else if (name == "--dither") {
      bool dither = false;
      problem = flag(dither);
      out.halftone = formats::Halftone::dither;
    } else if (name == "--stitch" || name == "--stitch-down") {
      problem = flag(out.stitch.on);
      out.stitch.down = out.stitch.down || name == "--stitch-down";
    } else if (name == "--at") {
      const auto v = value();
      if (!v) return name + " needs a value";
      const std::size_t comma = v->find(',');
      const auto x = comma == std::string::npos ? std::nullopt : integer(v->substr(0, comma), -formats::maxSide, formats::maxSide);
      const auto y = comma == std::string::npos ? std::nullopt : integer(v->substr(comma + 1), -formats::maxSide, formats::maxSide);
      if (!x || !y) return "'" + *v + "' is not a place X,Y (whole numbers)";
      if (out.stitch.at.size() <= positional.size()) out.stitch.at.resize(positional.size() + 1);
      out.stitch.at[positional.size()] = std::pair<int, int>{static_cast<int>(*x), static_cast<int>(*y)};
    } else if (bool batchValue = false; isBatchOption(name, batchValue)) {
      std::string given;
      if (batchValue) {
        const auto v = value();
        if (!v) return name + " needs a value";
        given = *v;
      } else if (inlineValue) {
        return name + " takes no value";
      }
      problem = parseBatchOption(name, given, out.batch);
      if (problem->empty()) problem.reset();
    } else if (const auto doc = docOptionNamed(name)) {
      std::string given;
      if (doc->takesValue) {
        const auto v = value();
        if (!v) return name + " needs a value";
        given = *v;
      } else if (inlineValue) {
        return name + " takes no value";
      }
      problem = parseDocOption(name, given, out.doc);
      if (problem->empty()) problem.reset();
    } else {
      const auto v = value();
      if (!v) return name + " needs a value";
      if (name == "-d" || name == "--dir") {
        if (v->empty()) return "empty output folder";
        out.outputDir = *v;
      } else if (name == "--lang") {
        if (const auto bad = checkLanguages(*v)) return bad;
        out.languages = *v;
      } else if (name == "-f" || name == "--format") {
        if (setTextOutput(*v, out)) continue;
        out.format = formats::outputFormatNamed(*v);
        if (!out.format) return "'" + *v + "' is not a format: tif cut img pcx ocr msp png pbm g4 pdf";
      } else if (name == "--threshold") {
        if (*v == "auto") {
          out.threshold.reset();
        } else {
          const auto t = integer(*v, 0, 255);
          if (!t) return "'" + *v + "' is not a threshold from 0 to 255 or auto";
          out.threshold = static_cast<int>(*t);
        }
      } else if (name == "--crop") {
        out.crop = parseCrop(*v);
        if (!out.crop) return "'" + *v + "' is not a part X,Y,W,H (whole numbers, W and H above 0)";
      } else if (name == "--adapter") {
        const auto a = adapterLetter(*v);
        if (!a) return "'" + *v + "' is not an adapter letter V, E, C or H";
        out.settings.adapter = *a;
      } else if (name == "--tag") {
        const auto t = integer(*v, 0, 0xFFFFFFFFll);
        if (!t) return "'" + *v + "' is not a tag value from 0 to 4294967295";
        out.settings.pageTag = static_cast<uint32_t>(*t);
      } else if (name == "-j" || name == "--jobs") {
        const auto j = integer(*v, 0, 1024);
        if (!j) return "'" + *v + "' is not a number of jobs from 0 to 1024";
        out.jobs = *j == 0 ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))
                           : static_cast<int>(*j);
      } else {
        return "unknown option " + name;
      }
    }
    if (problem) return problem;
  }
  if (out.help || out.version) return std::nullopt;
  if (out.stitch.on) {
    if (!out.outputDir.empty() || !out.batch.filesFrom.empty()) return "--stitch writes one OUTPUT, not -d DIR";
    if (positional.size() < 3) return "--stitch needs two strips or more and an OUTPUT";
    out.inputs.assign(positional.begin(), positional.end() - 1);
    out.output = positional.back();
    if (out.stitch.at.size() > out.inputs.size()) return "--at names no strip after it";
    if (!out.stitch.at.empty() && out.stitch.at[0]) return "the first strip is the others' reference: --at names a later one";
    positional.erase(positional.begin(), positional.end() - 1);
    positional.insert(positional.begin(), out.inputs[0]);
  } else if (!out.stitch.at.empty()) {
    return "--at places a strip of --stitch";
  }
  if (!out.batch.filesFrom.empty() && out.outputDir.empty()) return "--files-from needs -d DIR";
  if (out.bundle || (out.outputDir.empty() && positional.size() > 2)) {
    if (const auto bad = finishBundle(positional, out)) return bad;
  } else if (!out.outputDir.empty()) {
    if (positional.empty() && out.batch.filesFrom.empty()) return "no input";
    if (!out.format && !out.text) return "-d needs --format";
    out.inputs = positional;
    if (!out.batch.filesFrom.empty()) {
      if (const sys::Status read = readInputList(out.batch.filesFrom, out.inputs); !read) return read.error();
      if (out.inputs.empty()) return "no input in " + out.batch.filesFrom;
    }
  } else {
    if (positional.size() < 2) return positional.empty() ? "no input and no output" : "no output (or -d DIR)";
    if (positional.size() > 2) return "more than one input needs -d DIR";
    if (!out.stitch.on) out.inputs = {positional[0]};
    out.output = positional[1];
    if (const auto bad = formatOfName(out, "tif cut img pcx ocr msp png pbm g4 pdf")) return bad;
  }
  int standardInputs = 0;
  for (const std::string& in : out.inputs) standardInputs += in == "-";
  standardInputs += out.batch.filesFrom == "-";
  if (standardInputs > 1) return "standard input ('-') given more than once";
  return checkOcr(out);
}

}  // namespace convert
