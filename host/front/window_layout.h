#pragma once

namespace host {

// How many times each screen pixel is repeated across and down.
struct PixelScale {
  int x = 1;
  int y = 1;
  bool operator==(const PixelScale&) const = default;
};

// The repeat down that comes nearest to the pixel aspect (height over width) for a
// repeat across; 640 x 200 (aspect 2.4) at 1 becomes 1 x 2, at 5 exactly 5 x 12.
PixelScale scaleFor(int across, double pixelAspect);

// The largest whole-number scale whose picture fits into availW x availH, allowing
// the repeat down one less than the nearest when that is what makes it fit (within
// a fifth of the aspect). Zero scale when not even 1 x 1 fits.
PixelScale largestFittingScale(int frameW, int frameH, double pixelAspect, int availW, int availH);

// The window's scale on a desktop of availW x availH: the asked scale (0: none) when
// its picture fits, else the largest that fits, at least 1 x 1. `lowered` tells
// whether an asked scale was given up.
struct WindowScale {
  PixelScale scale;
  bool lowered = false;
  bool operator==(const WindowScale&) const = default;
};
WindowScale windowScale(int asked, int frameW, int frameH, double pixelAspect, int availW, int availH);

// The window's scale on a desktop whose usable area (without its panels) is
// usableW x usableH: an asked scale whose picture fits the area; else, and when none
// is asked (--scale fit), the largest whose picture leaves room for a title bar
// (titleBarAllowance rows) - a 1280 x 1024 screen takes VGA at 2, 1280 x 960.
constexpr int titleBarAllowance = 40;
WindowScale desktopScale(int asked, int frameW, int frameH, double pixelAspect, int usableW, int usableH);

// Where the picture goes in the output: centred, at the largest fitting whole-number
// scale, or when even that does not fit shrunk to fit at its aspect.
struct Placement {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Placement&) const = default;
};
Placement placePicture(int frameW, int frameH, double pixelAspect, int outW, int outH);

// An output position (in output pixels) as a screen pixel position, fractional.
struct ScreenPoint {
  double x = 0, y = 0;
};
ScreenPoint toScreen(const Placement& p, int frameW, int frameH, double outX, double outY);
// The output position of a screen pixel's centre.
ScreenPoint toOutput(const Placement& p, int frameW, int frameH, double screenX, double screenY);

}  // namespace host
