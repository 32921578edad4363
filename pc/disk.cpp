#include "pc/disk.h"

#include "pc/machine.h"

namespace pc {

namespace {

// Status codes in AH, and where the BIOS keeps the last one.
constexpr uint8_t statusOk = 0x00;
constexpr uint8_t statusBadCommand = 0x01;
constexpr uint8_t statusTimeout = 0x80;  // no disk in the drive: the drive never became ready
constexpr uint16_t bdaDisketteStatus = 0x0041;
constexpr uint16_t sectorBytes = 512;

void finish(Machine& m, Registers& r, uint8_t status, uint8_t count) {
  r.setAh(status);
  r.setAl(count);
  r.setCarry(status != statusOk);
  if (r.dl() < 0x80) m.memory().write8(0x0040, bdaDisketteStatus, status);
}

}  // namespace

void installDiskBios(Machine& machine) {
  machine.installService(0x13, [&machine](Registers& r) {
    bool floppy = r.dl() < 0x80;
    // A floppy drive holds a disk when A: or B: is mapped to a folder; the hard
    // disks always answer.
    bool ready =
        !floppy || (r.dl() < 2 && machine.config().drives.count(static_cast<char>('A' + r.dl())) != 0);
    switch (r.ah()) {
      case 0x00:
        finish(machine, r, statusOk, 0);
        return;   // reset
      case 0x01:  // status of the last operation
        r.setAh(floppy ? machine.memory().read8(0x0040, bdaDisketteStatus) : statusOk);
        r.setCarry(r.ah() != statusOk);
        return;
      case 0x02: {  // read AL sectors into ES:BX
        uint8_t count = r.al();
        if (count == 0 || (r.cl() & 0x3F) == 0) {
          finish(machine, r, statusBadCommand, 0);
          return;
        }
        if (!ready) {
          finish(machine, r, statusTimeout, 0);
          return;
        }
        // The folder behind the drive has no sectors; what is read is blank.
        machine.memory().fill(Memory::linear(r.es, r.bx), 0, static_cast<std::size_t>(count) * sectorBytes);
        finish(machine, r, statusOk, count);
        return;
      }
      default:
        finish(machine, r, statusBadCommand, 0);
        return;
    }
  });
}

}  // namespace pc
