// WebP through libwebp, decoded to RGBA and made grey over white paper (a transparent
// part is blank paper). Its resolution, if any, is in an Exif chunk.
#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>

#include "formats/photo/photo_readers.h"

namespace formats {

sys::Result<Picture> readWebp(std::span<const uint8_t> bytes) {
  WebPBitstreamFeatures features{};
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
    return sys::fail("WebP: not a picture libwebp can read");
  if (features.has_animation) return sys::fail("WebP: an animation, not a picture");
  if (const sys::Status size = checkSize(features.width, features.height); !size) return size.failure();
  Picture out;
  const WebPData data{bytes.data(), bytes.size()};
  if (WebPDemuxer* demux = WebPDemux(&data)) {
    WebPChunkIterator chunk{};
    if (WebPDemuxGetChunk(demux, "EXIF", 1, &chunk)) {
      if (const auto r = exifResolution({chunk.chunk.bytes, chunk.chunk.size})) {
        out.dpiX = r->x;
        out.dpiY = r->y;
      }
      WebPDemuxReleaseChunkIterator(&chunk);
    }
    WebPDemuxDelete(demux);
  }
  const std::size_t pixels = static_cast<std::size_t>(features.width) * static_cast<std::size_t>(features.height);
  std::vector<uint8_t> rgba(pixels * 4);
  if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), rgba.data(), rgba.size(), features.width * 4))
    return sys::fail("WebP: the picture's data are damaged");
  sys::Result<Picture> blank = blankGrey(features.width, features.height);
  if (!blank) return blank.failure();
  out.width = blank->width;
  out.height = blank->height;
  out.grey = std::move(blank->grey);
  for (std::size_t i = 0; i < pixels; ++i) {
    const unsigned a = rgba[4 * i + 3];
    auto over = [&](unsigned c) { return (c * a + 255 * (255 - a) + 127) / 255; };
    out.grey[i] = luminance(over(rgba[4 * i]), over(rgba[4 * i + 1]), over(rgba[4 * i + 2]));
  }
  return out;
}

}  // namespace formats
