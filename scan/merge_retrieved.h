#pragma once
#include <cstdint>

namespace tess {

// "Retrieve File for Merge" and "Retrieve File for Overlap" end in
// mergeRetrievedPicture of app/commands.h: the picture the retrieve flow loaded into
// the ReducedImage (with its geometry and the page's overview built) is placed on the
// page through the merge dialogue with the detail panel.

// The preview width of a retrieved picture: its width in pixels / 4, at most what the
// overview shows.
int16_t retrievedPreviewWidth(uint16_t pictureWidth);

}  // namespace tess
