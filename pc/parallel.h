#pragma once
#include <memory>

namespace pc {

class Machine;

// The two parallel ports (LPT1 at 378h, LPT2 at 278h) and their printers.
class ParallelPorts {
 public:
  explicit ParallelPorts(Machine& machine);
  ~ParallelPorts();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
