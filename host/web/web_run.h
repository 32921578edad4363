#pragma once
#include "host/run/run.h"

namespace host::web {

// Where the page's script puts things in the program's file system.
inline constexpr const char* driveCFolder = "/c";      // drive C:, kept in the browser's storage
inline constexpr const char* dataFolder = "/data";     // the font files
inline constexpr const char* printerFolder = "/lpt1";  // the virtual printer on LPT1
inline constexpr const char* pictureFile = "/scan/picture.pgm";

// The browser's runProgram: the same host options (from the page's address and
// choices), the machine on the page instead of a window. A script (the page's test
// entry) runs on the virtual clock, as a headless run does, so its screens are the
// headless run's. Tells the page the exit status when the program has ended and
// returns it.
int runWebProgram(int argc, char** argv, const ProgramSpec& program);

}  // namespace host::web
