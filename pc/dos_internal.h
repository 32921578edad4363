#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "pc/dos.h"
#include "pc/dos_files.h"
#include "pc/dos_memory.h"
#include "pc/registers.h"

namespace pc {

// What DOS keeps between calls.
struct Dos::State {
  explicit State(Machine& machine);

  Machine& machine;
  DosArena arena;
  DosFiles files;
  uint16_t dtaSegment;
  uint16_t dtaOffset;
  uint16_t lastError = 0;
  // Class, suggested action and locus as function 5D0Ah set them with lastError; a
  // failed call drops them and 59h takes them from its table again.
  struct ErrorDetail {
    uint8_t errorClass, action, locus;
  };
  std::optional<ErrorDetail> setDetail;
  // The scan code still owed after an extended key came back as 0.
  std::optional<uint8_t> pendingScanCode;
  unsigned streamSlots = 0;  // bit per DosStream buffer in use

  void succeed(Registers& r) const { r.setCarry(false); }
  void fail(Registers& r, uint16_t error) {
    r.ax = error;
    r.setCarry(true);
    lastError = error;
    setDetail.reset();
  }
};

// The console functions 01h, 02h, 06h, 07h, 08h, 09h, 0Bh and 0Ch.
void consoleService(Dos::State& s, Registers& r);

// An ASCIIZ string the program passed by address; nothing when it has no terminator
// within `limit` bytes.
std::optional<std::string> readAsciiz(const Machine& machine, uint16_t segment, uint16_t offset,
                                      std::size_t limit = 128);

}  // namespace pc
