#pragma once
// How the converter hears libpng's complaints: the first error is kept as the reason,
// warnings are not reported.
#include <png.h>

#include <csetjmp>
#include <string>

namespace formats {

// libpng reports an error by a call that must not return: it leaves by longjmp to
// `jump`, after keeping the message. Its error pointer is the PngFailure.
struct PngFailure {
  std::jmp_buf jump;
  std::string message;
};
[[noreturn]] void pngFailed(png_structp png, png_const_charp message);
void pngWarned(png_structp png, png_const_charp message);

}  // namespace formats
