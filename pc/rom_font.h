#pragma once
#include <cstdint>

namespace pc {

class Machine;

// The BIOS 8 x 8 character table in ROM: characters 0 to 127, 8 bytes each, top row
// first, bit 7 leftmost. The upper half was reached through int 1Fh and is not here.
namespace romFont {
constexpr uint16_t segment = 0xF000;
constexpr uint16_t offset = 0xFA6E;
constexpr int characters = 128;
}  // namespace romFont

// Writes the table into ROM at F000:FA6E.
void installRomFont(Machine& machine);

}  // namespace pc
