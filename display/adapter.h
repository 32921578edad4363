#pragma once
#include <cstdint>

#include "display/state.h"

namespace pc {
class Machine;
}

namespace tess {

// The last pixel column and row of a graphics mode.
struct ScreenSize {
  int16_t maxX = 0;
  int16_t maxY = 0;
};

// Which adapter is installed, from the BIOS answers: DisplayAdapter 1, 2, 3, 4, 6 or 8.
uint16_t detectAdapter(pc::Machine& machine);

// Switches the adapter into its two-colour graphics mode (Hercules by its ports).
ScreenSize setGraphicsMode(pc::Machine& machine, uint16_t adapter);

// BIOS mode set (video function 00h).
void setVideoMode(pc::Machine& machine, uint8_t mode);
// The whole word video function 0Fh returns (AH columns, AL mode).
uint16_t readVideoMode(pc::Machine& machine);

// Puts the adapter back at exit; savedMode is the word read at start.
void restoreVideo(pc::Machine& machine, uint16_t adapter, uint16_t savedMode);

}  // namespace tess
