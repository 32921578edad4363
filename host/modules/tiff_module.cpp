// The converter's TIFF reader as a module of its own (see host/modules/modules.h), and
// its JPEG and WebP readers, whose libraries libtiff maps already.
#include <exception>

#include "formats/readers.h"
#include "host/modules/modules.h"

extern "C" __attribute__((visibility("default"))) bool tessaronReadTiff(std::span<const uint8_t> bytes,
                                                                       std::vector<formats::Picture>& pages,
                                                                       std::string& error) {
  // Nothing thrown may cross into the program, which has a C++ runtime of its own.
  try {
    std::string brokenOff;
    sys::Result<std::vector<formats::Picture>> read = formats::readTiff(bytes, &brokenOff);
    if (!read) {
      error = read.error();
      return false;
    }
    pages = std::move(read.value());
    error = brokenOff;
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

extern "C" __attribute__((visibility("default"))) bool tessaronReadPhoto(std::span<const uint8_t> bytes,
                                                                        std::vector<formats::Picture>& pages,
                                                                        std::string& error) {
  try {
    sys::Result<std::vector<formats::Picture>> read = formats::readPictures(bytes);
    if (!read) {
      error = read.error();
      return false;
    }
    pages = std::move(read.value());
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

// The loader looks the entry up by name: its type must be the one the loader casts to.
[[maybe_unused]] constexpr host::ReadTiffEntry checkedEntry = &tessaronReadTiff;
[[maybe_unused]] constexpr host::ReadTiffEntry checkedPhotoEntry = &tessaronReadPhoto;
