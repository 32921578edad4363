#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pc/config.h"

namespace host {

// The host command line, parsed. Host options never reach the program; the one
// positional argument is the program's own DOS command line.
struct Options {
  pc::AdapterKind adapter = pc::AdapterKind::vga;
  bool mouse = true;
  uint32_t memoryKb = 0;  // 0: all free conventional memory
  std::map<char, std::filesystem::path> drives;
  bool headless = false;
  std::filesystem::path script;
  std::filesystem::path screenshot;
  std::filesystem::path trace;
  std::filesystem::path dataDir;
  int scale = 0;  // 0: the largest integer scale that fits the screen
  bool fullscreen = false;
  bool captureMouse = false;  // relative mode instead of the seamless pointer
  bool squarePixels = false;  // no aspect correction
  // Scanner and printers (editor only).
  std::string scanSource;  // a picture file, "sane:" or "sane:DEVICE"; empty: the sample
  bool scanner = true;
  double scanSpeed = 200.0;               // lines per second
  std::optional<int> scanThreshold;       // empty: automatic
  std::string lpt[2] = {"none", "none"};  // printer sink specs
  std::string paper = "letter";
  std::vector<std::string> openFiles;  // --open: pictures put on a drive of their own
  bool openDeskew = false;              // --deskew: --open's pictures turned straight
  int openDespeckle = 0;                // --despeckle N: their black specks of at most N pixels removed
  bool openStitch = false;              // --stitch: they are strips stitched into one picture
  std::string commandLine;  // the program's argument
  // Machine seconds without a mouse read before a run is stopped as stuck.
  int watchdogSeconds = 600;
  // What writes may still add to the disks before DOS finds them full; empty: the
  // host's own free space.
  std::optional<uint64_t> diskFreeBytes;
  // Copies of an unsaved page when a run ends (editor only).
  bool recovery = true;
};

// One line of --help per option, for the usage text.
std::string usageText(const char* programName, const char* summary, bool editorOptions);

// Parses argv. On --help or --version prints and sets exitCode 0; on a bad option
// or value prints a one-line error to stderr and sets exitCode 2. --version gives the
// host's version and, when there is one, the version the DOS program itself shows.
struct ParseResult {
  Options options;
  std::optional<int> exitCode;
};
ParseResult parseOptions(int argc, char** argv, const char* programName, const char* summary,
                         bool editorOptions, const char* programVersion = nullptr);

}  // namespace host
