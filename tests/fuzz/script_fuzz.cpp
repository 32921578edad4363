// The script parser on arbitrary text: a script is either parsed or refused with a
// ScriptError that names its line; nothing else may come out of it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/run/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    host::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const host::ScriptError& e) {
    if (e.line() < 1) __builtin_trap();
  }
  return 0;
}
