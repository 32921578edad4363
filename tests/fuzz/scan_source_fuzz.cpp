// The scan-source decoders (PNG, PBM/PGM/PPM, TIFF, told apart by their first bytes)
// on arbitrary files, and the lineart the head would read from what they accept. A
// file is read or refused with a one-line reason.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "host/scan/scan_lineart.h"
#include "host/scan/scan_pictures.h"

namespace {

namespace fs = std::filesystem;

const fs::path& scratchFile() {
  static const fs::path file = [] {
    char pattern[] = "/tmp/tessaron-fuzz-scan-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    return fs::path(pattern) / "picture";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The narrowest head keeps the pictures the decoders accept small.
  const host::ScanHead head{100, 424};
  const sys::Result<host::GreyImage> read = host::readPicture(scratchFile(), head);
  if (!read) {
    // A reason is one line.
    if (read.error().empty() || read.error().find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  const host::GreyImage& picture = *read;
  if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
    __builtin_trap();
  if (picture.height <= 4096) host::lineartLines(picture, head, std::nullopt);
  return 0;
}
