#pragma once
#include <cstdint>

namespace tess {

struct Editor;

// "Retrieve File for Merge" and "Retrieve File for Overlap" end in
// mergeRetrievedPicture: the picture the retrieve flow loaded into
// the ReducedImage (with its geometry and the page's overview built) is placed on the
// page through the merge dialogue with the detail panel.

// The preview width of a retrieved picture: its width in pixels / 4, at most what the
// overview shows.
int16_t retrievedPreviewWidth(uint16_t pictureWidth);

// A retrieved picture of pictureWidth pixels waits in the ReducedImage: placed on the
// page, combine 0 for merge, 1 for overlap.
void mergeRetrievedPicture(Editor& ed, int16_t combine, uint16_t pictureWidth);

}  // namespace tess
