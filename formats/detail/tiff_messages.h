#pragma once
// How the converter hears libtiff's complaints: the first error is kept as the reason,
// warnings are not reported.
#include <tiffio.h>

#include <cstdarg>

namespace formats {

// libtiff's handlers for TIFFOpenOptions: `user` is the std::string of the reason.
int tiffFailed(TIFF* tif, void* user, const char* module, const char* format, va_list args);
int tiffWarned(TIFF* tif, void* user, const char* module, const char* format, va_list args);

}  // namespace formats
