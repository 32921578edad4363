// The TIFF picture reader as a module of its own (see host/modules.h).
#include <exception>

#include "host/modules.h"
#include "host/scan_tiff.h"

extern "C" __attribute__((visibility("default"))) bool tessaronReadTiff(const std::filesystem::path& file,
                                                                       const host::ScanHead& head,
                                                                       host::GreyImage& image, std::string& error) {
  try {
    image = host::readTiff(file, head);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

// The loader looks the entry up by name: its type must be the one the loader casts to.
[[maybe_unused]] constexpr host::ReadTiffEntry checkedEntry = &tessaronReadTiff;
