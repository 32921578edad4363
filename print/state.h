#pragma once
#include <cstdint>

namespace tess {

struct PrintState {
  void reset() { *this = PrintState{}; }
};

}  // namespace tess
