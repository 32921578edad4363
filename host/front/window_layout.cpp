#include "host/front/window_layout.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// The repeat down may fall short of the nearest by this share of the aspect.
constexpr double aspectTolerance = 0.2;

bool fits(int frameW, int frameH, PixelScale s, int availW, int availH) {
  return static_cast<long>(frameW) * s.x <= availW && static_cast<long>(frameH) * s.y <= availH;
}

}  // namespace

PixelScale scaleFor(int across, double pixelAspect) {
  across = std::max(1, across);
  const int down = std::max(1, static_cast<int>(std::lround(across * pixelAspect)));
  return {across, down};
}

PixelScale largestFittingScale(int frameW, int frameH, double pixelAspect, int availW, int availH) {
  if (frameW <= 0 || frameH <= 0) return {0, 0};
  for (int across = std::max(1, availW / frameW); across >= 1; --across) {
    const PixelScale nearest = scaleFor(across, pixelAspect);
    if (fits(frameW, frameH, nearest, availW, availH)) return nearest;
    const PixelScale shorter{across, nearest.y - 1};
    const double ideal = across * pixelAspect;
    if (shorter.y >= 1 && ideal - shorter.y <= aspectTolerance * ideal &&
        fits(frameW, frameH, shorter, availW, availH))
      return shorter;
  }
  // A picture too tall for its aspect at any scale still shows with square pixels.
  if (fits(frameW, frameH, {1, 1}, availW, availH)) return {1, 1};
  return {0, 0};
}

WindowScale windowScale(int asked, int frameW, int frameH, double pixelAspect, int availW, int availH) {
  if (asked > 0) {
    const PixelScale s = scaleFor(asked, pixelAspect);
    if (fits(frameW, frameH, s, availW, availH)) return {s, false};
  }
  PixelScale s = largestFittingScale(frameW, frameH, pixelAspect, availW, availH);
  if (s.x == 0) s = {1, 1};
  return {s, asked > 0};
}

WindowScale desktopScale(int asked, int frameW, int frameH, double pixelAspect, int usableW, int usableH) {
  if (asked > 0) {
    const PixelScale s = scaleFor(asked, pixelAspect);
    if (fits(frameW, frameH, s, usableW, usableH)) return {s, false};
  }
  return windowScale(asked, frameW, frameH, pixelAspect, usableW, usableH - titleBarAllowance);
}

Placement placePicture(int frameW, int frameH, double pixelAspect, int outW, int outH) {
  if (frameW <= 0 || frameH <= 0 || outW <= 0 || outH <= 0) return {};
  int w, h;
  const PixelScale s = largestFittingScale(frameW, frameH, pixelAspect, outW, outH);
  if (s.x > 0) {
    w = frameW * s.x;
    h = frameH * s.y;
  } else {
    // A window smaller than the picture: shrink it whole, no longer sharp.
    const double shown = frameH * pixelAspect;
    const double k = std::min(outW / static_cast<double>(frameW), outH / shown);
    w = std::max(1, static_cast<int>(frameW * k));
    h = std::max(1, static_cast<int>(shown * k));
  }
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

ScreenPoint toScreen(const Placement& p, int frameW, int frameH, double outX, double outY) {
  if (p.w <= 0 || p.h <= 0) return {};
  return {(outX - p.x) * frameW / p.w, (outY - p.y) * frameH / p.h};
}

ScreenPoint toOutput(const Placement& p, int frameW, int frameH, double screenX, double screenY) {
  if (frameW <= 0 || frameH <= 0) return {};
  return {p.x + (screenX + 0.5) * p.w / frameW, p.y + (screenY + 0.5) * p.h / frameH};
}

}  // namespace host
