/*
 * Defines the ROM font's install step, which leaves the machine untouched.
 */
#include "pc/rom_font.h"

#include "pc/machine.h"

namespace pc {

void installRomFont(Machine&) {}

}  // namespace pc
