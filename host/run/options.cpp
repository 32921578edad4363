#include "host/run/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "pc/layout.h"
#include "sys/console.h"
#include "sys/result.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// Free conventional memory cannot exceed what lies between the program and 640 KiB.
constexpr long maxFreeMemoryKb = (pc::layout::memoryTopSegment - pc::layout::firstFreeSegment) / 64;

// 64 bits wide where long is 32 (the browser build), for --disk-free.
std::optional<long long> parseInteger(const std::string& text, long long lo, long long hi) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<fs::path> existingFolder(const std::string& text) {
  std::error_code ec;
  if (text.empty() || !fs::is_directory(text, ec)) return std::nullopt;
  fs::path p = fs::absolute(text, ec);
  if (ec) return std::nullopt;
  return p.lexically_normal();
}

bool endsWithPng(const std::string& name) {
  if (name.size() < 5) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".png" && name[name.size() - 5] != '/';
}

constexpr const char* sinkKinds = "virtual:DIR, FILE, |COMMAND, offline, busy, paper-out, none";

// A sink with a colon is a kind ("virtual:"); a mistyped kind would otherwise be taken
// for a file name and created, so such a name is taken only for an existing file.
sys::Status setPrinterSink(std::string& sink, const std::string& v) {
  if (v.empty()) return sys::fail("empty printer sink");
  const size_t colon = v.find(':');
  if (v[0] != '|' && colon != std::string::npos && v.compare(0, colon, "virtual") != 0) {
    std::error_code ec;
    if (!fs::exists(v, ec))
      return sys::fail("'" + v.substr(0, colon + 1) + "' is no printer kind (" + sinkKinds +
                       "), and no file " + v + " exists");
  }
  sink = v;
  return {};
}

struct AdapterName {
  const char* name;
  pc::AdapterKind kind;
};
constexpr AdapterName adapterNames[] = {
    {"vga", pc::AdapterKind::vga},           {"ega", pc::AdapterKind::ega},
    {"cga", pc::AdapterKind::cga},           {"hercules", pc::AdapterKind::hercules},
    {"ega-mono", pc::AdapterKind::egaMono},  {"vga-mono", pc::AdapterKind::vgaMono},
};

// Applies a value to the options; the reason when the value is bad.
using Apply = sys::Status (*)(Options&, const std::string&);

struct OptionSpec {
  const char* name;
  const char* valueName;  // null: the option takes no value
  bool editorOnly;
  const char* help;
  Apply apply;
};

const OptionSpec optionTable[] = {
    {"help", nullptr, false, "show this help and exit", nullptr},
    {"version", nullptr, false, "show the version and exit", nullptr},
    {"adapter", "KIND", false, "video hardware: vga, ega, cga, hercules, ega-mono, vga-mono (default vga)",
     [](Options& o, const std::string& v) -> sys::Status {
       for (const AdapterName& a : adapterNames)
         if (v == a.name) {
           o.adapter = a.kind;
           return {};
         }
       return sys::fail("unknown adapter '" + v + "' (vga, ega, cga, hercules, ega-mono, vga-mono)");
     }},
    {"no-mouse", nullptr, false, "no mouse driver installed",
     [](Options& o, const std::string&) -> sys::Status {
       o.mouse = false;
       return {};
     }},
    {"memory", "KB", false, "free conventional memory in KiB (1 to 512; default all)",
     [](Options& o, const std::string& v) -> sys::Status {
       auto kb = parseInteger(v, 1, maxFreeMemoryKb);
       if (!kb)
         return sys::fail("'" + v + "' is not a size from 1 to " + std::to_string(maxFreeMemoryKb) + " KiB");
       o.memoryKb = static_cast<uint32_t>(*kb);
       return {};
     }},
    {"drive", "X=DIR", true, "map DOS drive X: to a folder (repeatable; C: is the current folder)",
     [](Options& o, const std::string& v) -> sys::Status {
       if (v.size() < 3 || v[1] != '=') return sys::fail("'" + v + "' is not of the form X=DIR");
       char letter = v[0];
       if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
       if (letter < 'A' || letter > 'Z') return sys::fail("'" + v.substr(0, 1) + "' is not a drive letter");
       if (o.drives.count(letter)) return sys::fail(std::string("drive ") + letter + ": is mapped twice");
       auto dir = existingFolder(v.substr(2));
       if (!dir) return sys::fail("no such folder: " + v.substr(2));
       o.drives[letter] = *dir;
       return {};
     }},
    {"headless", nullptr, false, "run without a window",
     [](Options& o, const std::string&) -> sys::Status {
       o.headless = true;
       return {};
     }},
    {"script", "FILE", false, "drive the program with an input script",
     [](Options& o, const std::string& v) -> sys::Status {
       o.script = v;
       return {};
     }},
    {"screenshot", "FILE.png", false,
     "1-bit PNG of the screen when the script is exhausted, or of the last graphics screen at the end",
     [](Options& o, const std::string& v) -> sys::Status {
       // The picture is always a PNG; another ending would name it falsely.
       if (!endsWithPng(v)) return sys::fail("'" + v + "' does not end in .png");
       o.screenshot = v;
       return {};
     }},
    {"trace", "FILE", false, "write one line per event (status, bell, console, files, exit)",
     [](Options& o, const std::string& v) -> sys::Status {
       o.trace = v;
       return {};
     }},
    {"scan-source", "FILE|sane:DEVICE", true, "the document under the hand scanner (default: a sample page)",
     [](Options& o, const std::string& v) -> sys::Status {
       o.scanSource = v;
       return {};
     }},
    {"no-scanner", nullptr, true, "no scanner interface card",
     [](Options& o, const std::string&) -> sys::Status {
       o.scanner = false;
       return {};
     }},
    {"scan-speed", "LINES_PER_S", true, "how fast the hand moves down the document (default 200)",
     [](Options& o, const std::string& v) -> sys::Status {
       errno = 0;
       char* end = nullptr;
       double s = std::strtod(v.c_str(), &end);
       if (v.empty() || errno || *end != '\0' || !(s > 0.0) || s > 100000.0)
         return sys::fail("'" + v + "' is not a speed from above 0 to 100000 lines per second");
       o.scanSpeed = s;
       return {};
     }},
    {"scan-threshold", "N|auto", true, "black/white threshold 0 to 255 for grey sources, or auto",
     [](Options& o, const std::string& v) -> sys::Status {
       if (v == "auto") {
         o.scanThreshold.reset();
         return {};
       }
       auto t = parseInteger(v, 0, 255);
       if (!t) return sys::fail("'" + v + "' is not a threshold from 0 to 255 or auto");
       o.scanThreshold = static_cast<int>(*t);
       return {};
     }},
    {"open", "FILE...", true, "convert pictures into the editor's TIFF layout on a drive of their own",
     [](Options& o, const std::string& v) -> sys::Status {
       if (v.empty()) return sys::fail("empty file name");
       o.openFiles.push_back(v);
       return {};
     }},
    {"deskew", nullptr, true, "turn the pictures of --open straight (up to 10 degrees)",
     [](Options& o, const std::string&) -> sys::Status {
       o.openDeskew = true;
       return {};
     }},
    {"stitch", nullptr, true, "the pictures of --open are strips side by side: stitch them into one",
     [](Options& o, const std::string&) -> sys::Status {
       o.openStitch = true;
       return {};
     }},
    {"despeckle", "N", true, "remove black specks of at most N pixels from the pictures of --open",
     [](Options& o, const std::string& v) -> sys::Status {
       auto n = parseInteger(v, 1, 100000000);
       if (!n) return sys::fail("'" + v + "' is not a speck size from 1 to 100000000 pixels");
       o.openDespeckle = static_cast<int>(*n);
       return {};
     }},
    {"lpt1", "SINK", true, "what is on LPT1: virtual:DIR, FILE, |COMMAND, offline, busy, paper-out, none",
     [](Options& o, const std::string& v) -> sys::Status { return setPrinterSink(o.lpt[0], v); }},
    {"lpt2", "SINK", true, "what is on LPT2 (as --lpt1)",
     [](Options& o, const std::string& v) -> sys::Status { return setPrinterSink(o.lpt[1], v); }},
    {"paper", "letter|a4", true, "paper size of the virtual printer (default letter)",
     [](Options& o, const std::string& v) -> sys::Status {
       if (v != "letter" && v != "a4") return sys::fail("unknown paper '" + v + "' (letter, a4)");
       o.paper = v;
       return {};
     }},
    {"data-dir", "DIR", false, "where the program files (fonts) are found",
     [](Options& o, const std::string& v) -> sys::Status {
       auto dir = existingFolder(v);
       if (!dir) return sys::fail("no such folder: " + v);
       o.dataDir = *dir;
       return {};
     }},
    {"scale", "N|fit", false, "window scale 1 to 16, kept when it fits the screen; fit: the largest that fits (default)",
     [](Options& o, const std::string& v) -> sys::Status {
       if (v == "fit") {
         o.scale = 0;
         return {};
       }
       auto n = parseInteger(v, 1, 16);
       if (!n) return sys::fail("'" + v + "' is not a scale from 1 to 16, nor fit");
       o.scale = static_cast<int>(*n);
       return {};
     }},
    {"fullscreen", nullptr, false, "full-screen window",
     [](Options& o, const std::string&) -> sys::Status {
       o.fullscreen = true;
       return {};
     }},
    {"square-pixels", nullptr, false, "no aspect correction of 640 x 200 and 720 x 348 screens",
     [](Options& o, const std::string&) -> sys::Status {
       o.squarePixels = true;
       return {};
     }},
    {"capture-mouse", nullptr, false, "relative mouse mode instead of the seamless pointer",
     [](Options& o, const std::string&) -> sys::Status {
       o.captureMouse = true;
       return {};
     }},
    {"watchdog", "SECONDS", false, "stop a run that reads no input for this long in machine time (default 600)",
     [](Options& o, const std::string& v) -> sys::Status {
       auto n = parseInteger(v, 1, 86400);
       if (!n) return sys::fail("'" + v + "' is not a number of seconds from 1 to 86400");
       o.watchdogSeconds = static_cast<int>(*n);
       return {};
     }},
    {"no-recovery", nullptr, true, "keep no recovery copy of an unsaved page",
     [](Options& o, const std::string&) -> sys::Status {
       o.recovery = false;
       return {};
     }},
    {"disk-free", "BYTES", false, "bytes that writes may still add before the disks are full (default: the host's)",
     [](Options& o, const std::string& v) -> sys::Status {
       auto n = parseInteger(v, 0, 999999999999LL);
       if (!n) return sys::fail("'" + v + "' is not a number of bytes");
       o.diskFreeBytes = static_cast<uint64_t>(*n);
       return {};
     }},
};

const OptionSpec* findOption(std::string_view name) {
  for (const OptionSpec& spec : optionTable)
    if (name == spec.name) return &spec;
  return nullptr;
}

}  // namespace

std::string usageText(const char* programName, const char* summary, bool editorOptions) {
  std::string out;
  out += std::string("Usage: ") + programName + " [OPTIONS] [ARGUMENT]\n" + programName + " " + summary + ".\n";
  if (editorOptions)
    out += "ARGUMENT is the program's own command line: a scanner model digit (1, 2 or 4) and an\n"
           "adapter letter (V, E, C, H; anything else detects), for example 1E.\n";
  out += "\nOptions (--opt VALUE or --opt=VALUE):\n";
  for (const OptionSpec& spec : optionTable) {
    if (spec.editorOnly && !editorOptions) continue;
    std::string left = std::string("  --") + spec.name;
    if (spec.valueName) left += std::string(" ") + spec.valueName;
    out += left;
    if (left.size() < 28)
      out += std::string(28 - left.size(), ' ');
    else
      out += "\n" + std::string(28, ' ');
    out += std::string(spec.help) + "\n";
  }
  out += "\nWindow keys (the program never sees them):\n";
  if (editorOptions) out += "  F9                        the scanner's own button: the hand starts down the document\n";
  out += "  F11                       full screen on and off\n"
         "  F12                       square pixels on and off\n"
         "  Ctrl+F10                  release a captured mouse (a click takes it back)\n";
  if (editorOptions)
    out += "  Ctrl+F5                   copy the page to the clipboard (a 1-bit PNG with its resolution)\n";
  out += "  Ctrl+F6                   copy the screen to the clipboard\n";
  if (editorOptions)
    out += "  Ctrl+F7                   paste: a picture (or files) from the clipboard onto the picture drive\n";
  out += "  Ctrl+F8                   write a screenshot as seen into the current folder\n";
  if (editorOptions) out += "Files dropped on the window are opened as --open opens them.\n";
  out += "The clipboard keys take xclip (wl-clipboard on Wayland).\n";
  out += "Closing the window gives the program Ctrl-X.\n";
  out += "\nExit status: the program's own; 2 bad option or script; 3 an expectation failed;\n"
         "4 the program stopped reading input.\n";
  if (editorOptions) out += "\nThe guide to the editor: docs/guide.md (installed: share/doc/tessaron/guide.md).\n";
  return out;
}

ParseResult parseOptions(int argc, char** argv, const char* programName, const char* summary,
                         bool editorOptions, const char* programVersion) {
  ParseResult result;
  auto fail = [&](const std::string& message) {
    sys::printErr(std::string(programName) + ": " + message + "\n");
    result.exitCode = 2;
    return result;
  };
  bool positionalSeen = false;
  bool optionsEnded = false;
  // Files named right after --open are opened too; the program's argument is no file.
  bool afterOpen = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (isOption && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!isOption) {
      std::error_code ec;
      if (afterOpen && std::filesystem::is_regular_file(arg, ec)) {
        result.options.openFiles.push_back(arg);
        continue;
      }
      afterOpen = false;
      if (positionalSeen) return fail("unexpected argument '" + arg + "' (the program takes one)");
      positionalSeen = true;
      result.options.commandLine = arg;
      continue;
    }
    std::string name;
    std::optional<std::string> value;
    if (arg == "-h") {
      name = "help";
    } else if (arg.rfind("--", 0) == 0) {
      size_t eq = arg.find('=');
      name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      if (eq != std::string::npos) value = arg.substr(eq + 1);
    } else {
      return fail("unknown option '" + arg + "' (see --help)");
    }
    const OptionSpec* spec = findOption(name);
    if (!spec) return fail("unknown option '--" + name + "' (see --help)");
    if (spec->editorOnly && !editorOptions)
      return fail("option '--" + name + "' is not available for " + programName);
    if (!spec->valueName && value) return fail("option '--" + name + "' takes no value");
    // A desktop's "Open with" gives --open its files, or none: then the editor starts
    // as without it.
    if (name == "open" && !value && (i + 1 >= argc || std::string_view(argv[i + 1]).rfind("--", 0) == 0)) {
      afterOpen = true;
      continue;
    }
    if (spec->valueName && !value) {
      if (i + 1 >= argc) return fail("option '--" + name + "' needs a value " + spec->valueName);
      value = argv[++i];
    }
    if (name == "help") {
      sys::printOut(usageText(programName, summary, editorOptions));
      result.exitCode = 0;
      return result;
    }
    if (name == "version") {
      std::string line = std::string(programName) + " " + TESSARON_VERSION;
      if (programVersion) line += std::string(" (host), program version ") + programVersion;
      sys::printOut(line + "\n");
      result.exitCode = 0;
      return result;
    }
    const sys::Status applied = spec->apply(result.options, value.value_or(std::string()));
    if (!applied) return fail("--" + name + ": " + applied.error());
    afterOpen = name == "open";
  }
  return result;
}

}  // namespace host
