#pragma once
// --stitch: strips scanned side by side (or top to bottom) put into one picture. Each
// strip is registered on the one before it by correlating their black pixels where
// they overlap: an offset in both directions and a turn of up to 3 degrees, searched
// coarse to fine on reduced pictures; the strips are then merged, black winning.
#include <optional>
#include <string>
#include <vector>

#include "formats/picture.h"

namespace convert {

struct StitchOptions {
  bool on = false;    // --stitch
  bool down = false;  // --stitch-down: top to bottom
  // --at X,Y before a strip's name: where its corner lies in the first strip's
  // coordinates, unturned, instead of searching. Indexed by the strip's position.
  std::vector<std::optional<std::pair<int, int>>> at;
};

// Where a strip went: its corner in the first strip's coordinates, its turn (degrees,
// clockwise), and how well it matched the strip before it (1: every black pixel).
struct StripPlace {
  double x = 0, y = 0, angle = 0;
  double match = 1;
  bool given = false;  // by --at
};

struct Stitched {
  formats::Picture picture;
  std::vector<StripPlace> places;
  int originX = 0, originY = 0;  // the first strip's corner in the picture
};

// Registers and merges line-art strips; `names` name them in the refusal of a pair
// that does not overlap.
sys::Result<Stitched> stitchStrips(const std::vector<formats::Picture>& strips, const std::vector<std::string>& names,
                                   const StitchOptions& options);

// Registration alone: where `next` lies on `previous` (its corner in previous's
// coordinates, turned about that corner). Fails when no overlap matches.
sys::Result<StripPlace> registerStrip(const formats::Picture& previous, const formats::Picture& next, bool down);

}  // namespace convert
