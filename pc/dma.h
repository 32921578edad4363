#pragma once
#include <memory>

namespace pc {

class Machine;

// The 8237 DMA controller: channels, page registers and terminal count.
class DmaController {
 public:
  explicit DmaController(Machine& machine);
  ~DmaController();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
