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
};

// Parses the host command line, builds the machine and the chosen front end, runs the
// program and returns the process exit status.
int runProgram(int argc, char** argv, const ProgramSpec& program);

}  // namespace host
