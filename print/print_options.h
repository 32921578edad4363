#pragma once
#include <cstdint>

#include "print/state.h"

namespace tess {

struct Editor;
struct OpenList;

// The Print list's selection bits, in menu order.
enum : uint16_t {
  printImageBit = 1,
  printSubImageBit = 2,
  epson9Bit = 4,
  epson24Bit = 8,
  laserJetBit = 16,
  rotateBit = 32,
  invertBit = 64,
  centreBit = 128,
  rightBit = 256,
  leftBit = 512,
  lpt1Bit = 1024,
  lpt2Bit = 2048,
};
constexpr uint16_t printerTypeBits = epson9Bit | epson24Bit | laserJetBit;
constexpr uint16_t layoutBits = rotateBit | invertBit | centreBit | rightBit | leftBit;
// What lasts from one opening of the Print list to the next: printer type and port.
constexpr uint16_t lastingBits = static_cast<uint16_t>(printerTypeBits | lpt1Bit | lpt2Bit);

// The density list of a printer type: its menu number, its length and the choice
// remembered for it. menu is -1 for no printer type.
struct DensityList {
  int16_t menu = -1;
  int16_t entries = 0;
  uint16_t* choice = nullptr;
};
DensityList densityListFor(PrintState& print, uint16_t selection);

// The density index (1 for the first entry) of a remembered choice: its lowest set
// bit, or the list's last entry when nothing is set.
int16_t densityIndex(uint16_t choice, int16_t entries);

// The job options a Print list selection gives. Without a port item the port of the
// previous job is used.
struct PrintOptions {
  int16_t rotate = 0;
  int16_t invert = 0;
  int16_t alignment = 1;
  int16_t port = 0;
};
PrintOptions printOptions(uint16_t selection, uint16_t lastPort);

// After every left click in the Print list, the list still open: the selection before
// and after the click, and listEnds 1 when the click chose a command. It may open a
// density list (menus 12 to 14); the Print list carries on afterwards.
void densityListRule(Editor& ed, uint16_t before, uint16_t after, int16_t listEnds);

// The Print list's hook: densityListRule.
void printListClick(Editor& ed, OpenList& list, int16_t item, uint16_t before);

}  // namespace tess
