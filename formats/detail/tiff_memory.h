#pragma once
// libtiff on a file in memory, for the TIFF reader and the G4 writer: its client
// callbacks, and its complaints kept as the reason (the first error; warnings are not
// reported).
#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "formats/picture.h"

namespace formats {

// Read from `bytes`, or, with `out`, written into *out (which libtiff reads back too).
struct TiffMemory {
  std::span<const uint8_t> bytes;
  std::vector<uint8_t>* out = nullptr;
  uint64_t at = 0;
  std::string error;  // libtiff's first error
};

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// libtiff on `file` in `mode` ("r" or "w"); with maxAllocation above 0 libtiff refuses
// any single allocation larger than that (a header may claim strips of many gigabytes).
// Null on failure, the reason in file.error.
TiffHandle openTiffInMemory(TiffMemory& file, const char* name, const char* mode, tmsize_t maxAllocation = 0);

// The page as the current directory's one strip of CCITT G4, min-is-white (ink a set
// bit), its rows written; the caller adds its other tags and writes the directory.
// False when libtiff refuses a row.
bool writeG4Rows(TIFF* t, const Picture& page);

}  // namespace formats
