// libpng and zlib as a module of their own (see host/modules/modules.h). The program defines
// the same functions as forwarders to this table; the module is linked so that its
// own calls reach its own code.
#include <exception>

#include "convert/readers.h"
#include "host/modules/modules.h"
#include "host/png1.h"
#include "host/virtual_printer_pdf.h"

namespace {

namespace fs = std::filesystem;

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

bool writeFile(const fs::path& file, int width, int height, const uint8_t* rows, std::size_t stride,
               host::PngDensity density, std::string& error) {
  return guarded(error, [&] { return host::writePng1(file, width, height, rows, stride, density, &error); });
}

bool readFile(const fs::path& file, host::Png1Reading& out, std::string& error) {
  return guarded(error, [&] { return host::readPng1(file, out, &error); });
}

bool readPicture(std::span<const uint8_t> bytes, convert::Picture& picture, std::string& error) {
  return guarded(error, [&] {
    picture = convert::readPng(bytes);
    return true;
  });
}

bool flate(std::span<const uint8_t> rows, std::vector<uint8_t>& out, std::string& error) {
  return guarded(error, [&] { return host::vprint::flateRows(rows, out, &error); });
}

constexpr host::PngCalls calls{writeFile, readFile, readPicture, flate};

}  // namespace

extern "C" __attribute__((visibility("default"))) const host::PngCalls* tessaronPngCalls() { return &calls; }

// The loader looks the entry up by name: its type must be the one the loader casts to.
[[maybe_unused]] constexpr host::PngCallsEntry checkedEntry = &tessaronPngCalls;
