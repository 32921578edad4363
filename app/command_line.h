#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {
class Machine;
}

namespace tess {

// What the editor's one argument chooses: a scanner-model digit, then an adapter
// letter (either case: V VGA, C CGA, E EGA, H Hercules). adapter 0 means detection.
struct CommandLineChoice {
  uint8_t scannerModel = 4;
  uint16_t adapter = 0;
};
CommandLineChoice parseCommandLine(std::string_view argument);

// The first argument of the DOS command tail in the PSP (at PSP:0080h, a length
// byte, then the text ended by a carriage return); empty when there is none.
std::string readFirstArgument(const pc::Machine& machine);

}  // namespace tess
