// SANE scan sources as a module of their own (see host/modules/modules.h).
#include <exception>

#include "host/modules/modules.h"
#include "host/scan/sane/scan_sane.h"

extern "C" __attribute__((visibility("default"))) bool tessaronOpenSane(
    const std::string& device, std::optional<int> threshold, const host::ScanHead& head,
    std::shared_ptr<pc::ScanSource>& source, std::string& error) {
  try {
    source = host::openSaneSource(device, threshold, head);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

// The loader looks the entry up by name: its type must be the one the loader casts to.
[[maybe_unused]] constexpr host::OpenSaneEntry checkedEntry = &tessaronOpenSane;
