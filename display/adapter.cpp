#include "display/adapter.h"

#include "display/state.h"
#include "pc/bios_data.h"
#include "pc/layout.h"
#include "pc/machine.h"

namespace tess {
namespace {

// 720 x 348 graphics timing for the 6845 registers 0 to 11: 45 character columns of
// 16 pixels, 87 character rows of 4 scan lines.
constexpr uint8_t herculesCrtc[12] = {0x35, 0x2D, 0x2E, 0x06, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};

constexpr uint16_t herculesConfigPort = 0x3BF;
constexpr uint16_t herculesModePort = 0x3B8;
constexpr uint16_t herculesIndexPort = 0x3B4;
constexpr uint16_t herculesDataPort = 0x3B5;
// Page 0 up to the end of the last displayed line, all four banks.
constexpr uint16_t herculesClearWords = 16203;

void programHercules(pc::Machine& m) {
  m.outp(herculesConfigPort, 0x03);  // graphics allowed, both pages
  m.outp(herculesModePort, 0x02);    // graphics, display off
  for (uint8_t reg = 0; reg < 12; ++reg) {
    m.outp(herculesIndexPort, reg);
    m.outp(herculesDataPort, herculesCrtc[reg]);
  }
  m.outp(herculesModePort, 0x0A);  // graphics, display on, page 0
  for (uint16_t w = 0; w < herculesClearWords; ++w)
    m.memory().write16(0xB000, static_cast<uint16_t>(2 * w), 0);
  // The mouse driver takes mode 6 as a two-colour graphics page.
  m.memory().write8(pc::layout::biosDataSegment, pc::bda::videoMode, 6);
}

}  // namespace

void setVideoMode(pc::Machine& machine, uint8_t mode) {
  pc::Registers r;
  r.ax = mode;  // AH 00h
  machine.interrupt(0x10, r);
}

uint16_t readVideoMode(pc::Machine& machine) {
  pc::Registers r;
  r.setAh(0x0F);
  machine.interrupt(0x10, r);
  return r.ax;
}

uint16_t detectAdapter(pc::Machine& machine) {
  uint16_t code = 0;
  pc::Registers r;
  r.ax = 0x1A00;  // read display combination
  machine.interrupt(0x10, r);
  if (r.al() == 0x1A) {
    code = adapterVga;
  } else {
    // EGA information: an EGA BIOS changes CX; try with both start values so that
    // an answer of 0 or FFFFh cannot be taken for "no EGA".
    for (uint16_t start : {uint16_t{0}, uint16_t{0xFFFF}}) {
      r = {};
      r.setAh(0x12);
      r.setBl(0x10);
      r.cx = start;
      machine.interrupt(0x10, r);
      if (r.cx != start) {
        code = adapterEga;
        break;
      }
    }
  }
  if (code == 0) {
    const uint16_t crtc = machine.memory().read16(pc::layout::biosDataSegment, pc::bda::crtControllerPort);
    code = crtc == 0x3B4 ? adapterHercules : adapterCga;
  }
  if ((code == adapterEga || code == adapterVga) &&
      (machine.memory().read8(pc::layout::biosDataSegment, pc::bda::egaInfo) & pc::bda::egaInfoMonochrome))
    code = static_cast<uint16_t>(code + 2);
  return code;
}

ScreenSize setGraphicsMode(pc::Machine& machine, uint16_t adapter) {
  switch (adapter) {
    case adapterEga:
      setVideoMode(machine, 0x10);
      return {639, 349};
    case adapterHercules:
      programHercules(machine);
      // The last rows of the 348 are left out of the screen layout.
      return {719, 346};
    case adapterEgaMono:
      setVideoMode(machine, 0x0F);
      return {639, 349};
    case adapterVga:
      setVideoMode(machine, 0x12);
      return {639, 479};
    case adapterVgaMono:
      setVideoMode(machine, 0x11);
      return {639, 479};
    case adapterCga:
    default:
      setVideoMode(machine, 0x06);
      return {639, 199};
  }
}

void restoreVideo(pc::Machine& machine, uint16_t adapter, uint16_t savedMode) {
  switch (adapter) {
    case adapterEga:
    case adapterEgaMono:
    case adapterVga:
    case adapterVgaMono:
    case adapterCga:
      setVideoMode(machine, static_cast<uint8_t>(savedMode));
      break;
    case adapterHercules:
      setVideoMode(machine, 0x06);
      break;
    default:
      setVideoMode(machine, 0x03);
      break;
  }
}

}  // namespace tess
