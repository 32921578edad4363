#pragma once
#include <cstdint>

namespace tess {

struct ToolsState {
  void reset() { *this = ToolsState{}; }
};

}  // namespace tess
