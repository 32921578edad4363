#include "pc/disk.h"

#include "pc/machine.h"

namespace pc {

void installDiskBios(Machine&) {}

}  // namespace pc
