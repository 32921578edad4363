#include "host/run.h"

#include <cstdio>

#include "pc/machine.h"

namespace host {

int runProgram(int, char**, const ProgramSpec& program) {
  pc::MachineConfig config;
  pc::Machine machine(config);
  try {
    program.entry(machine);
  } catch (const pc::ProgramExit& e) {
    return e.code;
  }
  return 0;
}

}  // namespace host
