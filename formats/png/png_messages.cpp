#include "formats/detail/png_messages.h"

namespace formats {

void pngFailed(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  failure->message = message;
  std::longjmp(failure->jump, 1);
}

void pngWarned(png_structp, png_const_charp) {}

}  // namespace formats
