// The script parser on arbitrary text: a script is either parsed or refused with a
// reason that names its line ("script:N: ..." with N from 1); nothing else may come
// out of it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/run/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const sys::Result<host::Script> script =
      host::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!script) {
    const std::string& why = script.error();
    constexpr std::string_view prefix = "script:";
    const size_t digits = why.find_first_not_of("0123456789", prefix.size());
    if (why.rfind(prefix, 0) != 0 || digits == prefix.size() || digits == std::string::npos ||
        why[prefix.size()] == '0' || why.compare(digits, 2, ": ") != 0)
      __builtin_trap();
  }
  return 0;
}
