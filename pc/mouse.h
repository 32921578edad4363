#pragma once
#include <cstdint>
#include <memory>

namespace pc {

class Machine;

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

  // Host side.
  void hostMotion(int mickeysX, int mickeysY);
  void hostMoveTo(int x, int y);       // absolute, clipped to the driver's limits
  void hostButtons(uint8_t buttons);   // bit 0 left, bit 1 right

  // Front-end view of the cursor.
  int x() const;
  int y() const;
  bool cursorVisible() const;
  const CursorImage& cursor() const;
  // Mickeys per 8 pixels (function 15), for the host's seamless pointer.
  int mickeysPerEightX() const;
  int mickeysPerEightY() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
