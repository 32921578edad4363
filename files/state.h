#pragma once
#include <cstdint>

namespace tess {

struct FilesState {
  // Tag 285 of the last TIFF file read, written back into every TIFF file saved;
  // nothing else reads or changes it.
  uint32_t pageTagValue = 0;

  void reset() { *this = FilesState{}; }
};

}  // namespace tess
