#pragma once
#include <cstdint>
#include <optional>

#include "pc/registers.h"

namespace pc {

class Machine;
class Memory;

// A service of the machine for the program running in it, as emulators offer their
// guests: the program tells the host where its picture lives, so that the host can
// keep a copy of it when the program ends or the process is stopped. A real PC has
// nothing behind the call and the program carries on without it.
//
// int 2Fh (multiplex), AH = E5h:
//   AL   in                                         out
//   00h  -                                          AL FFh (installed), BX version 0100h
//   01h  the page: ES first bank segment, BX bank    CF set when the layout is not one
//        step in paragraphs, CX width in pixels,      (nothing is kept then)
//        DX height in rows, SI bytes per row,
//        DI rows per bank, BP dots per inch;
//        a set bit is white
//   02h  the page now equals a file (saved or        -
//        retrieved)
//   03h  at rest: the drawing area of the screen     -
//        holds the newest state of a part of the
//        page; BX screen x (a multiple of 8),
//        CX screen y, DX width in bytes, SI
//        height in rows, DI page byte column,
//        BP page row
namespace integration {
constexpr uint8_t interruptVector = 0x2F;
constexpr uint8_t multiplexId = 0xE5;
constexpr uint8_t installCheck = 0x00;
constexpr uint8_t describePage = 0x01;
constexpr uint8_t pageMatchesFile = 0x02;
constexpr uint8_t atRest = 0x03;
constexpr uint8_t installed = 0xFF;
constexpr uint16_t version = 0x0100;
}  // namespace integration

// The page as the program described it: rows of bytesPerRow, rowsPerBank rows one
// after the other in a bank, banks bankStep bytes apart.
struct PageLayout {
  uint32_t firstBank = 0;  // linear address
  uint32_t bankStep = 0;
  uint16_t width = 0, height = 0;
  uint16_t bytesPerRow = 0, rowsPerBank = 0;
  uint16_t dpi = 0;

  uint32_t rowAddress(uint32_t row) const {
    return firstBank + bankStep * (row / rowsPerBank) + bytesPerRow * (row % rowsPerBank);
  }
};

// The part of the page that the screen shows newer than the page holds it.
struct ViewOnScreen {
  uint16_t screenX = 0, screenY = 0;  // pixels, screenX a multiple of 8
  uint16_t widthBytes = 0, height = 0;
  uint16_t pageColumnByte = 0, pageRow = 0;
};

class HostIntegration {
 public:
  enum class Event { pageDescribed, pageMatchesFile, atRest };

  explicit HostIntegration(Machine& machine);
  HostIntegration(const HostIntegration&) = delete;
  HostIntegration& operator=(const HostIntegration&) = delete;

  const std::optional<PageLayout>& page() const { return page_; }
  // The view given with the last rest, dropped when the page equals a file again.
  const std::optional<ViewOnScreen>& view() const { return view_; }

 private:
  void service(Registers& r);

  Machine& machine_;
  std::optional<PageLayout> page_;
  std::optional<ViewOnScreen> view_;
};

}  // namespace pc
