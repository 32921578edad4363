// The converter's TIFF reader as a module of its own (see host/modules/modules.h).
#include <exception>

#include "convert/readers.h"
#include "host/modules/modules.h"

extern "C" __attribute__((visibility("default"))) bool tessaronReadTiff(std::span<const uint8_t> bytes,
                                                                       std::vector<convert::Picture>& pages,
                                                                       std::string& error) {
  try {
    pages = convert::readTiff(bytes);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

// The loader looks the entry up by name: its type must be the one the loader casts to.
[[maybe_unused]] constexpr host::ReadTiffEntry checkedEntry = &tessaronReadTiff;
