#pragma once
// How the converter hears libpng's and libtiff's complaints: the first error is kept as
// the reason, warnings are not reported.
#include <png.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdarg>
#include <string>

namespace convert {

// libpng reports an error by a call that must not return: it leaves by longjmp to
// `jump`, after keeping the message. Its error pointer is the PngFailure.
struct PngFailure {
  std::jmp_buf jump;
  std::string message;
};
[[noreturn]] void pngFailed(png_structp png, png_const_charp message);
void pngWarned(png_structp png, png_const_charp message);

// libtiff's handlers for TIFFOpenOptions: `user` is the std::string of the reason.
int tiffFailed(TIFF* tif, void* user, const char* module, const char* format, va_list args);
int tiffWarned(TIFF* tif, void* user, const char* module, const char* format, va_list args);

}  // namespace convert
