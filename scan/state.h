#pragma once
#include <cstdint>

namespace tess {

struct ScanState {
  void reset() { *this = ScanState{}; }
};

}  // namespace tess
