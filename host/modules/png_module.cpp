// libpng and zlib as a module of their own (see host/modules/modules.h). The program defines
// the same functions as forwarders to this table; the module is linked so that its
// own calls reach its own code.
#include <exception>

#include "formats/pdf/pdf_writer.h"
#include "formats/png/png_writer.h"
#include "formats/readers.h"
#include "host/modules/modules.h"

namespace {

// Nothing thrown may cross into the program, which has a C++ runtime of its own.
template <typename Call>
bool guarded(std::string& error, Call&& call) {
  try {
    return call();
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

bool encode(int width, int height, const uint8_t* rows, std::size_t stride, formats::PngDensity density,
            std::vector<uint8_t>& out, std::string& error) {
  return guarded(error, [&] {
    sys::Result<std::vector<uint8_t>> bytes = formats::encodePng1(width, height, rows, stride, density);
    if (!bytes) {
      error = bytes.error();
      return false;
    }
    out = std::move(bytes.value());
    return true;
  });
}

bool readPicture(std::span<const uint8_t> bytes, formats::Picture& picture, std::string& error) {
  return guarded(error, [&] {
    sys::Result<formats::Picture> read = formats::readPng(bytes);
    if (!read) {
      error = read.error();
      return false;
    }
    picture = std::move(read.value());
    return true;
  });
}

bool flate(std::span<const uint8_t> rows, std::vector<uint8_t>& out, std::string& error) {
  return guarded(error, [&] {
    sys::Result<std::vector<uint8_t>> compressed = formats::flateRows(rows);
    if (!compressed) {
      error = compressed.error();
      return false;
    }
    out = std::move(compressed.value());
    return true;
  });
}

constexpr host::PngCalls calls{encode, readPicture, flate};

}  // namespace

extern "C" __attribute__((visibility("default"))) const host::PngCalls* tessaronPngCalls() { return &calls; }

// The loader looks the entry up by name: its type must be the one the loader casts to.
[[maybe_unused]] constexpr host::PngCallsEntry checkedEntry = &tessaronPngCalls;
