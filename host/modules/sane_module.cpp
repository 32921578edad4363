// SANE scan sources as a module of their own (see host/modules/modules.h).
#include <exception>

#include "host/modules/modules.h"
#include "host/scan/sane/scan_sane.h"

extern "C" __attribute__((visibility("default"))) bool tessaronOpenSane(
    const std::string& device, std::optional<int> threshold, const host::ScanHead& head,
    std::shared_ptr<pc::ScanSource>& source, std::string& error) {
  // Nothing thrown may cross into the program, which has a C++ runtime of its own.
  try {
    sys::Result<std::shared_ptr<pc::ScanSource>> opened = host::openSaneSource(device, threshold, head);
    if (!opened) {
      error = opened.error();
      return false;
    }
    source = std::move(*opened);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

// The loader looks the entry up by name: its type must be the one the loader casts to.
[[maybe_unused]] constexpr host::OpenSaneEntry checkedEntry = &tessaronOpenSane;
