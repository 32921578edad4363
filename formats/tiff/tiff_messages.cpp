#include "formats/detail/tiff_messages.h"

#include <cstdio>
#include <string>

namespace formats {

int tiffFailed(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* message = static_cast<std::string*>(user);
  if (!message->empty()) return 1;  // the first error is the cause
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  *message = module && *module ? std::string(module) + ": " + text : text;
  return 1;
}

int tiffWarned(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace formats
