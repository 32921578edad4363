#pragma once
#include <functional>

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
};

// Parses the host command line, builds the machine and the chosen front end, runs the
// program and returns the process exit status: the program's own, 2 for a bad option
// or script, 3 when an expectation failed or a requested picture could not be
// written, 4 when the program stopped reading input.
int runProgram(int argc, char** argv, const ProgramSpec& program);

}  // namespace host
