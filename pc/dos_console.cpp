#include "pc/dos_internal.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace pc {

namespace {

bool keyWaiting(const Dos::State& s) { return s.pendingScanCode || s.machine.keyboard().available(); }

// One character of the BIOS key word; an extended key (character 0) comes as 0 and
// then, on the next call, its scan code, as DOS hands them out.
uint8_t takeKey(Dos::State& s) {
  if (s.pendingScanCode) {
    uint8_t scan = *s.pendingScanCode;
    s.pendingScanCode.reset();
    return scan;
  }
  uint16_t key = s.machine.keyboard().pop();
  uint8_t ch = static_cast<uint8_t>(key);
  if (ch == 0) s.pendingScanCode = static_cast<uint8_t>(key >> 8);
  return ch;
}

// Waiting is polling the host: it feeds keys from the window or the script, and its
// watchdog ends a run that waits for ever.
uint8_t waitKey(Dos::State& s) {
  while (!keyWaiting(s)) s.machine.host().mousePolled(s.machine);
  return takeKey(s);
}

}  // namespace

void consoleService(Dos::State& s, Registers& r) {
  HostLink& host = s.machine.host();
  switch (r.ah()) {
    case 0x01: {  // read with echo
      uint8_t ch = waitKey(s);
      host.consoleOutput(ch);
      r.setAl(ch);
      break;
    }
    case 0x02:  // output DL
      host.consoleOutput(r.dl());
      r.setAl(r.dl());
      break;
    case 0x06:  // direct console: DL = FFh reads without waiting, else writes DL
      if (r.dl() == 0xFF) {
        bool none = !keyWaiting(s);
        r.setZero(none);
        r.setAl(none ? 0 : takeKey(s));
      } else {
        host.consoleOutput(r.dl());
        r.setAl(r.dl());
      }
      break;
    case 0x07:  // wait for a key, no echo
    case 0x08:
      r.setAl(waitKey(s));
      break;
    case 0x09: {  // "$"-terminated string at DS:DX
      uint32_t at = Memory::linear(r.ds, r.dx);
      for (uint32_t i = 0; i < 0x10000; ++i) {
        uint8_t ch = s.machine.memory().read8(at + i);
        if (ch == '$') break;
        host.consoleOutput(ch);
      }
      r.setAl('$');
      break;
    }
    case 0x0B:  // key waiting?
      r.setAl(keyWaiting(s) ? 0xFF : 0x00);
      break;
    case 0x0C: {  // flush the type-ahead, then run function AL
      s.machine.keyboard().flush();
      s.pendingScanCode.reset();
      uint8_t then = r.al();
      if (then == 0x01 || then == 0x06 || then == 0x07 || then == 0x08) {
        r.setAh(then);
        consoleService(s, r);
        r.setAh(0x0C);
      } else {
        r.setAl(0);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace pc
