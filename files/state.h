#pragma once
#include <cstdint>

namespace tess {

struct FilesState {
  void reset() { *this = FilesState{}; }
};

}  // namespace tess
