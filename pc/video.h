#pragma once
#include <cstdint>
#include <memory>

#include "pc/config.h"
#include "pc/frame.h"
#include "pc/registers.h"
#include "pc/video_render.h"

namespace pc {

class Machine;

// The video BIOS (int 10h) as each adapter's ROM, or the motherboard's for CGA and
// Hercules, answers it.
//
//   AH   in                         out
//   00h  AL mode (bit 7 on EGA/VGA:  - (BDA 0049h mode, 004Ah columns, 0063h CRT port,
//        keep memory)                   0087h EGA information; memory cleared)
//   0Fh  -                          AL mode, AH columns (both from the BDA), BH page 0
//   1Ah  AL 00h/01h (VGA only)      AL 1Ah, BL active display (08h colour, 07h mono), BH 0
//   12h  BL 10h (EGA and VGA only)  BH 0 colour / 1 mono, BL 3 (256 KiB), CH 0, CL switches
//
// Functions an adapter lacks leave every register as it was, which is how the
// programs tell the adapters apart.
namespace video {

constexpr uint8_t interruptVector = 0x10;
constexpr uint8_t setModeFunction = 0x00;
constexpr uint8_t readModeFunction = 0x0F;
constexpr uint8_t alternateFunction = 0x12;
constexpr uint8_t egaInformation = 0x10;
constexpr uint8_t displayCombinationFunction = 0x1A;

constexpr uint8_t keepMemoryFlag = 0x80;
constexpr uint8_t vgaColourDisplay = 0x08;
constexpr uint8_t vgaMonoDisplay = 0x07;
constexpr uint8_t egaMemory256k = 0x03;
// EGA switch settings: enhanced colour display, or monochrome display primary.
constexpr uint8_t colourSwitches = 0x09;
constexpr uint8_t monoSwitches = 0x0B;

constexpr uint16_t colourCrtPort = 0x3D4;
constexpr uint16_t monoCrtPort = 0x3B4;

}  // namespace video

// The installed video adapter and its BIOS. Video memory is the machine's own memory
// at A000h/B000h/B800h: the programs write it directly.
class VideoCard {
 public:
  VideoCard(Machine& machine, AdapterKind kind);
  ~VideoCard();
  VideoCard(const VideoCard&) = delete;
  VideoCard& operator=(const VideoCard&) = delete;

  AdapterKind kind() const;
  // The BIOS mode byte last set through function 00h (0040:0049 may be written by
  // programs too; a Hercules card programmed through its ports keeps mode 7 here).
  uint8_t biosMode() const;
  // The picture on the monitor now.
  void render(Frame& out) const;
  // How the monitor is being sent it (pc/video_render.h).
  Scanout scanout() const;
  // The last picture shown in a graphics mode, kept when a later mode set leaves
  // graphics (so that an exit to text mode still has a screenshot to give). While a
  // graphics mode is on, the current picture.
  const Frame& lastGraphicsFrame() const;
  // Whether a mode set that leaves graphics keeps its picture for lastGraphicsFrame()
  // (on at first). A host that will never ask spares the copy at the program's exit.
  void keepLastGraphicsFrame(bool keep);
  // Grows each time the picture render() gives has changed since the previous call,
  // so that a front end presents only new pictures. It compares the displayed memory
  // and the display set-up with a copy taken at the previous call (at most 40 KiB).
  uint64_t changeCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
