#pragma once
#include <cstdint>

namespace pc {

// The two kinds of hand-scanner interface card. Their registers, relative to the
// card's base port P:
//
//   kind A             write                          read
//   P                  control byte (scan width)
//   P+1                power: bit 0 on, 0 off         acknowledge
//   P+2                any byte arms one block        status
//
//   kind B             write                          read
//   P                                                 acknowledge
//   P+1                                               status, with the resolution
//   C = P+2 (P+8)      power in bit 0, scan width
//                      in bits 4-7
//   R = P+3 (P+9)      any byte arms one block
//
// (the ports in brackets for a card at 272h.)
//
// Status bits (both kinds): while powered, bit 3 reads 1 for a card on DMA channel 1
// and bit 1 reads 1 for channel 3, the other of the two 0; unpowered, the status
// floats to FFh. Kind B adds bit 7, set while the scanner reads out a line, and the
// resolution switch of the scanner in bits 5 and 2: 300 dpi 0 0, 200 dpi 1 0,
// 100 dpi 1 1.
//
// Width codes:      1264  1024  840   512   424   other codes
//   kind A          A0h   10h   20h   00h   B0h   1264
//   kind B          80h   00h   A0h   10h   F0h   1264
enum class ScannerInterface { a, b };

// How the card is set on its board: kind, base port and DMA channel (1 or 3). The
// default base is one that both kinds probe and no parallel port uses.
struct ScannerJumpers {
  ScannerInterface kind = ScannerInterface::b;
  uint16_t base = 0x2E1;
  uint8_t dmaChannel = 1;
};

// The bases at which the cards are looked for, in that order.
inline constexpr uint16_t scannerBasesA[4] = {0x279, 0x2E1, 0x3E1, 0x371};
inline constexpr uint16_t scannerBasesB[4] = {0x272, 0x2E1, 0x3E1, 0x371};

// Kind B's control and arm ports; a card at 272h has them at +8 and +9.
constexpr uint16_t scannerControlPortB(uint16_t base) {
  return static_cast<uint16_t>(base + (base == 0x272 ? 8 : 2));
}
constexpr uint16_t scannerArmPortB(uint16_t base) {
  return static_cast<uint16_t>(base + (base == 0x272 ? 9 : 3));
}

}  // namespace pc
