#pragma once

namespace pc {

class Machine;

// The BIOS disk service (int 13h): function 02h reads a sector; a floppy drive that
// is not mapped to a folder answers "not ready".
void installDiskBios(Machine& machine);

}  // namespace pc
