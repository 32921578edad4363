#pragma once

namespace pc {

class Machine;

// Writes the BIOS 8 x 8 character table into ROM at F000:FA6E.
void installRomFont(Machine& machine);

}  // namespace pc
