#include "convert/detail/library_messages.h"

#include <cstdio>

namespace convert {

void pngFailed(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  failure->message = message;
  std::longjmp(failure->jump, 1);
}

void pngWarned(png_structp, png_const_charp) {}

int tiffFailed(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* message = static_cast<std::string*>(user);
  if (!message->empty()) return 1;  // the first error is the cause
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  *message = module && *module ? std::string(module) + ": " + text : text;
  return 1;
}

int tiffWarned(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace convert
