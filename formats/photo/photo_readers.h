#pragma once
// The readers of photographs (JPEG through libjpeg-turbo, WebP through libwebp): a grey
// picture with the file's resolution, made line art afterwards by the usual threshold
// or dither. Kept in a library of their own (formats_photo), which the editor maps
// only when a photograph is opened.
#include <cstdint>
#include <optional>
#include <span>

#include "formats/picture.h"

namespace formats {

sys::Result<Picture> readJpeg(std::span<const uint8_t> bytes);
sys::Result<Picture> readWebp(std::span<const uint8_t> bytes);

// The resolution of an Exif block (a TIFF structure after "Exif\0\0", or bare): tags
// 282, 283 and 296 of its first directory. Nothing when it says none.
struct Resolution {
  double x = 0;
  double y = 0;
};
std::optional<Resolution> exifResolution(std::span<const uint8_t> exif);

}  // namespace formats
