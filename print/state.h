#pragma once
#include <cstdint>

namespace tess {

// One driver's hold on the printer port for the length of a job.
struct PrinterPort {
  uint16_t base = 0;     // from the BIOS data area when the job starts; 0: no such port
  bool byteSent = false;  // a byte has gone out in this job
  bool done = false;      // the job was abandoned: later bytes are dropped, the job stops
  int16_t result = -1;   // -1, or the status byte that stopped the job
};

struct PrintState {
  // The Print menu: printer type and port persist, the rest is chosen per opening.
  uint16_t printMenuSelection = 1024;  // "LPT 1"
  // The last choice in each density list, as a bit set; the "300 DPI" entries at start.
  uint16_t densityChoice9 = 1024;
  uint16_t densityChoice24 = 64;
  uint16_t densityChoiceLaser = 16;
  uint16_t listShownFor = 0;
  uint16_t lastPort = 0;

  // The dot-matrix and LaserJet drivers each keep their own port state.
  PrinterPort dotMatrixPort;
  PrinterPort laserPort;
  // When a running job last looked at the keyboard for Ctrl-X (a BIOS tick count),
  // and whether the next look is due at once (the job's first).
  uint32_t lastKeyCheckTick = 0;
  bool keyCheckDue = true;

  void reset() { *this = PrintState{}; }
};

}  // namespace tess
