#include "stitch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace convert {

namespace {

constexpr double maxTurn = 3.0;          // degrees
constexpr double matchNeeded = 0.8;      // the cosine of the black pixels, at full size: a true overlap
                                         // scores above 0.95, lines of text beside other lines 0.65
constexpr double degree = M_PI / 180.0;

// The nearest whole number of v: the conversion truncates towards zero, so v is shifted
// into the positive first (every place here lies above -65536); std::floor is a call.
inline int nearest(double v) { return static_cast<int>(v + 65536.5) - 65536; }

bool ink(const formats::Picture& p, int x, int y) { return !((p.row(y)[x >> 3] >> (7 - (x & 7))) & 1); }

// Ink a block of f x f pixels holds, 0 to 1: the picture reduced.
struct Density {
  int width = 0, height = 0, factor = 1;
  std::vector<float> v;
  float at(int x, int y) const { return v[static_cast<std::size_t>(y) * width + x]; }
};

Density reduce(const formats::Picture& p, int f) {
  Density d;
  d.factor = f;
  d.width = (p.width + f - 1) / f;
  d.height = (p.height + f - 1) / f;
  d.v.assign(static_cast<std::size_t>(d.width) * d.height, 0.0f);
  const float each = 1.0f / static_cast<float>(f * f);
  for (int y = 0; y < p.height; ++y) {
    float* row = d.v.data() + static_cast<std::size_t>(y / f) * d.width;
    for (int x = 0; x < p.width; ++x)
      if (ink(p, x, y)) row[x / f] += each;
  }
  return d;
}

// A place: the next strip turned by `angle` about its pivot (the middle of the edge
// that overlaps the previous strip, so that a turn and a shift hardly trade off), then
// shifted by dx, dy; in the level's pixels.
struct Candidate {
  double dx = 0, dy = 0, angle = 0;
  double score = -1;
};

struct Pivot {
  double x, y;
};

// The same place as a turn about the strip's corner and a shift of the corner.
std::pair<double, double> cornerShift(double dx, double dy, double angle, Pivot p) {
  const double c = std::cos(angle * degree), s = std::sin(angle * degree);
  return {p.x - (c * p.x - s * p.y) + dx, p.y - (s * p.x + c * p.y) + dy};
}

// The cosine of the two densities over the part of b that falls on a, b's pixel x, y
// lying at (c x - s y + dx, s x + c y + dy) on a. Too small an overlap scores nothing.
double cornerScore(const Density& a, const Density& b, double dx, double dy, double angle, double minOverlap) {
  double ab = 0, aa = 0, bb = 0, overlap = 0;
  if (angle == 0 && dx == std::floor(dx) && dy == std::floor(dy)) {
    // Unturned by whole pixels (the coarse search): rows against rows.
    const int ix = static_cast<int>(dx), iy = static_cast<int>(dy);
    const int x0 = std::max(0, -ix), x1 = std::min(b.width, a.width - ix);
    const int y0 = std::max(0, -iy), y1 = std::min(b.height, a.height - iy);
    for (int y = y0; y < y1; ++y) {
      const float* rb = b.v.data() + static_cast<std::size_t>(y) * b.width;
      const float* ra = a.v.data() + static_cast<std::size_t>(y + iy) * a.width + ix;
      for (int x = x0; x < x1; ++x) {
        ab += ra[x] * rb[x];
        aa += ra[x] * ra[x];
        bb += rb[x] * rb[x];
      }
    }
    overlap = x1 > x0 && y1 > y0 ? static_cast<double>(x1 - x0) * (y1 - y0) : 0;
    if (overlap < minOverlap || aa <= 0 || bb <= 0) return -1;
    return ab / std::sqrt(aa * bb);
  }
  const double c = std::cos(angle * degree), s = std::sin(angle * degree);
  for (int y = 0; y < b.height; ++y) {
    // The row's x for which the point lands within a's columns.
    const double from = (0 + s * y - dx) / c, to = (a.width + s * y - dx) / c;
    const int x0 = std::max(0, static_cast<int>(std::ceil(from))), x1 = std::min(b.width, static_cast<int>(std::ceil(to)));
    for (int x = x0; x < x1; ++x) {
      const int ax = nearest(c * x - s * y + dx);
      const int ay = nearest(s * x + c * y + dy);
      if (ax < 0 || ay < 0 || ax >= a.width || ay >= a.height) continue;
      const double va = a.at(ax, ay), vb = b.at(x, y);
      ab += va * vb;
      aa += va * va;
      bb += vb * vb;
      overlap += 1;
    }
  }
  if (overlap < minOverlap || aa <= 0 || bb <= 0) return -1;
  return ab / std::sqrt(aa * bb);
}

// The black pixels of a strip, as points.
struct Point {
  int x, y;
};
std::vector<Point> inkOf(const formats::Picture& p, int x0, int x1, int y0, int y1) {
  std::vector<Point> out;
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x)
      if (ink(p, x, y)) out.push_back({x, y});
  return out;
}

// At full size: the cosine of the black pixels, b's black pixels that land on a's
// against those of each that lie in the other. Only black pixels are visited.
double cornerFullScore(const formats::Picture& a, const formats::Picture& b, const std::vector<Point>& inkA,
                       const std::vector<Point>& inkB, double dx, double dy, double angle) {
  const double c = std::cos(angle * degree), s = std::sin(angle * degree);
  double both = 0, inA = 0, inB = 0;
  for (const Point& q : inkB) {
    const int ax = nearest(c * q.x - s * q.y + dx);
    const int ay = nearest(s * q.x + c * q.y + dy);
    if (ax < 0 || ay < 0 || ax >= a.width || ay >= a.height) continue;
    inB += 1;
    both += ink(a, ax, ay);
  }
  for (const Point& q : inkA) {
    const double ox = q.x - dx, oy = q.y - dy;
    const int bx = nearest(c * ox + s * oy);
    const int by = nearest(-s * ox + c * oy);
    inA += bx >= 0 && by >= 0 && bx < b.width && by < b.height;
  }
  if (inA <= 0 || inB <= 0) return -1;
  return both / std::sqrt(inA * inB);
}

double score(const Density& a, const Density& b, double dx, double dy, double angle, double minOverlap, Pivot p) {
  const auto [ex, ey] = cornerShift(dx, dy, angle, p);
  return cornerScore(a, b, ex, ey, angle, minOverlap);
}

double fullScore(const formats::Picture& a, const formats::Picture& b, const std::vector<Point>& inkA,
                 const std::vector<Point>& inkB, double dx, double dy, double angle, Pivot p) {
  const auto [ex, ey] = cornerShift(dx, dy, angle, p);
  return cornerFullScore(a, b, inkA, inkB, ex, ey, angle);
}

int bandMargin(const formats::Picture& a, const formats::Picture& b, double angle) {
  const int length = std::max({a.width, a.height, b.width, b.height});
  return 8 + static_cast<int>(std::ceil(std::fabs(std::sin((std::fabs(angle) + 0.2) * degree)) * length));
}

}  // namespace

sys::Result<StripPlace> registerStrip(const formats::Picture& previous, const formats::Picture& next, bool down) {
  // The overlap must be at least a twentieth of the strips (and 16 pixels) across.
  const int across = down ? std::min(previous.height, next.height) : std::min(previous.width, next.width);
  const int length = down ? std::min(previous.width, next.width) : std::min(previous.height, next.height);
  const double minAcross = std::max(16.0, across / 20.0);
  const double minArea = minAcross * length * 0.5;
  // The coarsest level keeps 24 pixels or more across the smaller side.
  int coarse = 1;
  while (coarse < 16 && std::min({previous.width, previous.height, next.width, next.height}) / (coarse * 2) >= 24)
    coarse *= 2;
  auto pivot = [&](int level) {
    return down ? Pivot{next.width / 2.0 / level, 0} : Pivot{0, next.height / 2.0 / level};
  };
  std::vector<Candidate> best;
  double step = 0.5;  // the angle's step at the level done
  {
    const Density a = reduce(previous, coarse), b = reduce(next, coarse);
    const double minOverlap = minArea / (static_cast<double>(coarse) * coarse);
    const int slack = (down ? std::max(a.width, b.width) : std::max(a.height, b.height)) / 3 + 1;
    const int minAcrossLevel = static_cast<int>(std::ceil(minAcross / coarse));
    // Along the stitching direction the next strip starts anywhere in the previous one
    // that leaves the overlap; across it, it may be shifted by a third. Unturned first:
    // a turn of 3 degrees blurs the peak at this size but does not move it.
    const int alongTo = down ? a.height - minAcrossLevel : a.width - minAcrossLevel;
    std::vector<Candidate> found;
    for (int along = 0; along <= alongTo; ++along)
      for (int side = -slack; side <= slack; ++side) {
        const double dx = down ? side : along, dy = down ? along : side;
        const double sc = score(a, b, dx, dy, 0, minOverlap, pivot(coarse));
        if (sc > 0) found.push_back({dx, dy, 0, sc});
      }
    std::sort(found.begin(), found.end(), [](const Candidate& l, const Candidate& r) { return l.score > r.score; });
    // A few of the best go on: a repeated pattern may mislead the coarse level, never
    // all of its best places.
    for (const Candidate& c : found) {
      bool near = false;
      for (const Candidate& k : best) near = near || (std::abs(k.dx - c.dx) <= 2 && std::abs(k.dy - c.dy) <= 2);
      if (!near) best.push_back(c);
      if (best.size() == 4) break;
    }
    for (Candidate& c : best) {
      Candidate here = c;
      for (double angle = -maxTurn; angle <= maxTurn + 1e-9; angle += step)
        for (int oy = -1; oy <= 1; ++oy)
          for (int ox = -1; ox <= 1; ++ox) {
            const double sc = score(a, b, c.dx + ox, c.dy + oy, angle, minOverlap, pivot(coarse));
            if (sc > here.score) here = {c.dx + ox, c.dy + oy, angle, sc};
          }
      c = here;
    }
  }
  if (best.empty()) return sys::fail("they have no overlap of black pixels");
  // Each level twice as fine: the place within 2 pixels at the first, 1 at the others
  // (the coarser place is within a pixel there), the angle within two steps.
  for (int level = coarse / 2; level >= 1; level /= 2) {
    if (level <= 2 && best.size() > 1) {
      best.assign(1, *std::max_element(best.begin(), best.end(),
                                       [](const Candidate& l, const Candidate& r) { return l.score < r.score; }));
    }
    const Density a = level == 1 ? Density{} : reduce(previous, level);
    const Density b = level == 1 ? Density{} : reduce(next, level);
    const double angleStep = level == 1 ? 0.02 : step / 2;
    const double reachAngle = 2 * step;
    const int reach = level == coarse / 2 ? 2 : 1;
    for (Candidate& c : best) {
      const double cx = c.dx * 2, cy = c.dy * 2;
      Candidate here = c;
      here.score = -1;
      if (level == 1) {
        // The black pixels of the overlap band, with a margin for the search: the edge of
        // a strip turned by the angle wanders across by its sine times its length.
        const int margin = bandMargin(previous, next, c.angle);
        const std::vector<Point> inkA =
            down ? inkOf(previous, 0, previous.width, static_cast<int>(cy) - margin, previous.height)
                 : inkOf(previous, static_cast<int>(cx) - margin, previous.width, 0, previous.height);
        const std::vector<Point> inkB =
            down ? inkOf(next, 0, next.width, 0, previous.height - static_cast<int>(cy) + margin)
                 : inkOf(next, 0, previous.width - static_cast<int>(cx) + margin, 0, next.height);
        // On a grid of the step through 0, so that an unturned strip is found unturned.
        const int firstStep = static_cast<int>(std::floor((c.angle - reachAngle) / angleStep));
        const int lastStep = static_cast<int>(std::ceil((c.angle + reachAngle) / angleStep));
        for (int k = firstStep; k <= lastStep; ++k)
          for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox) {
              const double angle = k * angleStep;
              const double sc = fullScore(previous, next, inkA, inkB, cx + ox, cy + oy, angle, pivot(1));
              // Of places that match alike (blank rows turn freely), the least turn.
              if (sc > here.score + 1e-9 || (sc > here.score - 1e-9 && std::fabs(angle) < std::fabs(here.angle)))
                here = {cx + ox, cy + oy, angle, sc};
            }
      } else {
        const double minOverlap = minArea / (static_cast<double>(level) * level);
        for (double angle = c.angle - reachAngle; angle <= c.angle + reachAngle + 1e-9; angle += angleStep)
          for (int oy = -reach; oy <= reach; ++oy)
            for (int ox = -reach; ox <= reach; ++ox) {
              const double sc = score(a, b, cx + ox, cy + oy, angle, minOverlap, pivot(level));
              if (sc > here.score) here = {cx + ox, cy + oy, angle, sc};
            }
      }
      if (level == 1) {
        // Last, the place to a twentieth of a pixel and the turn to 0.002 degree.
        const int margin = bandMargin(previous, next, here.angle);
        const std::vector<Point> inkA =
            down ? inkOf(previous, 0, previous.width, static_cast<int>(here.dy) - margin, previous.height)
                 : inkOf(previous, static_cast<int>(here.dx) - margin, previous.width, 0, previous.height);
        const std::vector<Point> inkB =
            down ? inkOf(next, 0, next.width, 0, previous.height - static_cast<int>(here.dy) + margin)
                 : inkOf(next, 0, previous.width - static_cast<int>(here.dx) + margin, 0, next.height);
        for (const double fine : {0.25, 0.05}) {
          const Candidate around = here;
          for (int k = -1; k <= 1; ++k)
            for (int oy = -2; oy <= 2; ++oy)
              for (int ox = -2; ox <= 2; ++ox) {
                const double angle = around.angle + k * fine / 25;
                const double dx = around.dx + ox * fine, dy = around.dy + oy * fine;
                const double sc = fullScore(previous, next, inkA, inkB, dx, dy, angle, pivot(1));
                if (sc > here.score + 1e-9) here = {dx, dy, angle, sc};
              }
        }
      }
      c = here;
    }
    step = angleStep;
  }
  const Candidate& top = *std::max_element(best.begin(), best.end(),
                                           [](const Candidate& l, const Candidate& r) { return l.score < r.score; });
  if (top.score < matchNeeded) {
    char why[96];
    std::snprintf(why, sizeof why, "they do not overlap (the best match has %.0f %% of the black pixels)",
                  std::max(0.0, top.score) * 100);
    return sys::fail(why);
  }
  const auto [x, y] = cornerShift(top.dx, top.dy, top.angle, pivot(1));
  return StripPlace{x, y, top.angle, top.score, false};
}

sys::Result<Stitched> stitchStrips(const std::vector<formats::Picture>& strips, const std::vector<std::string>& names,
                                   const StitchOptions& options) {
  Stitched out;
  // Each strip's place in the first one's coordinates: turned by its angle about its
  // corner, which lies at x, y.
  out.places.push_back({});
  for (std::size_t i = 1; i < strips.size(); ++i) {
    if (i < options.at.size() && options.at[i]) {
      out.places.push_back({static_cast<double>(options.at[i]->first), static_cast<double>(options.at[i]->second), 0,
                            1, true});
      continue;
    }
    const sys::Result<StripPlace> on = registerStrip(strips[i - 1], strips[i], options.down);
    if (!on) return sys::fail(names[i - 1] + " and " + names[i] + ": " + on.error());
    const StripPlace& before = out.places[i - 1];
    const double c = std::cos(before.angle * degree), s = std::sin(before.angle * degree);
    out.places.push_back({before.x + c * on->x - s * on->y, before.y + s * on->x + c * on->y,
                          before.angle + on->angle, on->match, false});
  }
  double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
  for (std::size_t i = 0; i < strips.size(); ++i) {
    const StripPlace& p = out.places[i];
    const double c = std::cos(p.angle * degree), s = std::sin(p.angle * degree);
    for (const auto& [cx, cy] : {std::pair<double, double>{0, 0}, {strips[i].width, 0}, {0, strips[i].height},
                                 {strips[i].width, strips[i].height}}) {
      const double x = p.x + c * cx - s * cy, y = p.y + s * cx + c * cy;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  // A turned strip's corner that reaches less than half a pixel past the others adds no
  // row or column.
  const long x0 = static_cast<long>(std::floor(left + 0.5)), y0 = static_cast<long>(std::floor(top + 0.5));
  const long width = static_cast<long>(std::ceil(right - 0.5)) - x0, height = static_cast<long>(std::ceil(bottom - 0.5)) - y0;
  if (const sys::Status size = formats::checkSize(width, height); !size) return size.failure();
  sys::Result<formats::Picture> made = formats::blankLineArt(static_cast<int>(width), static_cast<int>(height));
  if (!made) return made.failure();
  out.picture = std::move(made.value());
  out.picture.dpiX = strips[0].dpiX;
  out.picture.dpiY = strips[0].dpiY;
  out.originX = static_cast<int>(-x0);
  out.originY = static_cast<int>(-y0);
  // Each picture pixel takes the strip pixel under its centre; black wins.
  for (std::size_t i = 0; i < strips.size(); ++i) {
    const StripPlace& p = out.places[i];
    const formats::Picture& strip = strips[i];
    const double c = std::cos(p.angle * degree), s = std::sin(p.angle * degree);
    for (int y = 0; y < out.picture.height; ++y) {
      uint8_t* row = out.picture.row(y);
      const double oy = y + y0 + 0.5 - p.y;
      for (int x = 0; x < out.picture.width; ++x) {
        const double ox = x + x0 + 0.5 - p.x;
        const double sx = c * ox + s * oy, sy = -s * ox + c * oy;
        if (sx < 0 || sy < 0 || sx >= strip.width || sy >= strip.height) continue;
        if (ink(strip, static_cast<int>(sx), static_cast<int>(sy))) row[x >> 3] &= static_cast<uint8_t>(~(0x80 >> (x & 7)));
      }
    }
  }
  return out;
}

}  // namespace convert
