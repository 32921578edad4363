#pragma once
#include <cstdint>
#include <memory>

#include "pc/registers.h"

namespace pc {

class Machine;

// The driver functions (int 33h, AX = function) the programs use.
//
//   fn   in                                   out
//   00h  -                                    AX FFFFh installed (0 when not), BX buttons (2)
//   01h  -                                    - (hide counter +1, never above 0)
//   02h  -                                    - (hide counter -1)
//   03h  -                                    BX buttons (bit 0 left, bit 1 right), CX x, DX y
//                                             (as they are now: a press and release between
//                                             two calls is not seen)
//   04h  CX x, DX y                           - (clipped to the limits)
//   07h  CX min x, DX max x                   -
//   08h  CX min y, DX max y                   -
//   09h  BX hot x, CX hot y, ES:DX 32 words   - (16 screen-mask words, then 16 cursor-mask words)
//   0Bh  -                                    CX, DX mickeys moved since the last call
//   0Fh  CX, DX mickeys per 8 pixels          -
namespace mouse {

constexpr uint8_t interruptVector = 0x33;
constexpr uint16_t resetFunction = 0x00;
constexpr uint16_t showFunction = 0x01;
constexpr uint16_t hideFunction = 0x02;
constexpr uint16_t readFunction = 0x03;
constexpr uint16_t moveFunction = 0x04;
constexpr uint16_t horizontalLimitsFunction = 0x07;
constexpr uint16_t verticalLimitsFunction = 0x08;
constexpr uint16_t graphicsCursorFunction = 0x09;
constexpr uint16_t motionFunction = 0x0B;
constexpr uint16_t ratioFunction = 0x0F;

constexpr uint16_t installedStatus = 0xFFFF;
constexpr uint16_t buttonCount = 2;
constexpr uint8_t leftButton = 0x01;
constexpr uint8_t rightButton = 0x02;
constexpr int defaultMickeysPerEightX = 8;
constexpr int defaultMickeysPerEightY = 16;

}  // namespace mouse

// The graphics cursor as the program set it with driver function 9.
struct CursorImage {
  uint16_t screenMask[16];
  uint16_t cursorMask[16];
  int16_t hotX = 0;
  int16_t hotY = 0;
};

// A Microsoft-compatible mouse driver (int 33h). The host moves the mouse and presses
// its buttons; the program reads them through the driver. The cursor is drawn by the
// front end over the frame, never into video memory.
class MouseDriver {
 public:
  MouseDriver(Machine& machine, bool installed);
  ~MouseDriver();

  bool installed() const;
  // The int 33h service.
  void service(Registers& regs);

  // Host side.
  void hostMotion(int mickeysX, int mickeysY);
  void hostMoveTo(int x, int y);       // absolute, clipped to the driver's limits
  void hostButtons(uint8_t buttons);   // bit 0 left, bit 1 right

  // Front-end view of the cursor.
  int x() const;
  int y() const;
  uint8_t buttons() const;
  bool cursorVisible() const;
  int hideCounter() const;  // 0 shown, below 0 hidden
  const CursorImage& cursor() const;
  int minX() const;
  int maxX() const;
  int minY() const;
  int maxY() const;
  // Mickeys per 8 pixels (function 15), for the host's seamless pointer.
  int mickeysPerEightX() const;
  int mickeysPerEightY() const;
  // Counts the program's own cursor moves (function 4, and limits that pull the
  // cursor in), so that the host pointer can follow them.
  uint32_t programMoveCount() const;
  // The function of the read the host is being polled for (3 position and buttons,
  // 11 motion), 0 when the poll comes from elsewhere (a DOS key wait).
  uint16_t readInProgress() const;
  // Counts the reads that report the buttons (function 3), so that a host can leave
  // a change of the buttons until the program has seen it.
  uint32_t buttonReadCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
