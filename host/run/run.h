#pragma once
#include <filesystem>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {
class Machine;
}

namespace host {

// A DOS program the host can run: its name for --help and --version and its entry.
struct ProgramSpec {
  const char* name;
  const char* summary;
  std::function<void(pc::Machine&)> entry;
  // The editor takes the scanner, printer and drive options; the banner does not.
  bool editorOptions = true;
  // A program that reads no input and ends at once (the banner): the window keeps
  // its last picture until the user closes it.
  bool holdLastFrame = false;
  // The version line the program itself shows ("Version 2.08"), for --version.
  std::string_view versionText;
  // The ending of the program files it reads from the data folder (".FNT"): when one
  // is found nowhere the host says where it looked.
  std::string_view dataFileEnding;
  // The glyphs its lists are drawn in (6 x 8, characters 33 to 126), so that a script
  // may name a list's item by its label; empty: items by number only.
  std::span<const uint8_t> listGlyphs;
};

// The folders where the program files are looked for when they are not in the
// current folder, first choice first: the build's own data folder for a program in
// the build tree, the data folder of the installation the program lies in, then
// XDG_DATA_HOME and XDG_DATA_DIRS.
std::vector<std::filesystem::path> dataFolderCandidates();

// The number in a version line: "2.08" of "   Version 2.08 ".
std::string versionNumber(std::string_view versionText);

// Parses the host command line, builds the machine and the chosen front end, runs the
// program and returns the process exit status: the program's own, 2 for a bad option
// or script, 3 when an expectation failed or a requested picture could not be
// written, 4 when the program stopped reading input.
int runProgram(int argc, char** argv, const ProgramSpec& program);

}  // namespace host
