#pragma once
#include <cstdint>
#include <memory>

#include "pc/config.h"
#include "pc/frame.h"
#include "pc/registers.h"

namespace pc {

class Machine;

// The installed video adapter and its BIOS (int 10h). Video memory is the machine's
// own memory at A000h/B000h/B800h: the programs write it directly.
class VideoCard {
 public:
  VideoCard(Machine& machine, AdapterKind kind);
  ~VideoCard();

  AdapterKind kind() const;
  // The BIOS mode byte last set (0040:0049 may be written by programs too).
  uint8_t biosMode() const;
  // The picture on the monitor now.
  void render(Frame& out) const;
  // The last picture shown in a graphics mode, kept when a later mode set leaves
  // graphics (so that an exit to text mode still has a screenshot to give).
  const Frame& lastGraphicsFrame() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
