// --border, --deskew, --despeckle and --despeckle-white on Leptonica, made for binary
// document pages: its skew finder (a sweep of projection profiles over the page
// reduced, then a binary search around the best), its connected components and its
// rotation of one-bit pages by shears, which keeps the page one-bit.
#include <leptonica/allheaders.h>

#include <cmath>
#include <memory>
#include <mutex>

#include "doc_tools.h"

namespace convert {

namespace {

struct PixDeleter {
  void operator()(PIX* p) const { pixDestroy(&p); }
};
using PixPtr = std::unique_ptr<PIX, PixDeleter>;

// The page as a Leptonica picture: one bit a pixel, a set bit black, rows of 32-bit
// words whose first pixel is the most significant bit.
PixPtr toPix(const formats::Picture& p) {
  PixPtr pix(pixCreate(p.width, p.height, 1));
  if (!pix) return pix;
  const int wpl = pixGetWpl(pix.get());
  l_uint32* data = pixGetData(pix.get());
  const std::size_t stride = p.stride();
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* row = p.row(y);
    l_uint32* words = data + static_cast<std::size_t>(y) * wpl;
    for (int w = 0; w < wpl; ++w) {
      l_uint32 v = 0;
      for (int b = 0; b < 4; ++b) {
        const std::size_t at = static_cast<std::size_t>(w) * 4 + b;
        v = v << 8 | (at < stride ? static_cast<uint8_t>(~row[at]) : 0);
      }
      words[w] = v;
    }
  }
  // The bits past the right edge are white in Leptonica's pictures.
  const int extra = wpl * 32 - p.width;
  if (extra > 0) {
    const l_uint32 mask = extra >= 32 ? 0 : ~l_uint32{0} << extra;
    for (int y = 0; y < p.height; ++y) data[static_cast<std::size_t>(y) * wpl + wpl - 1] &= mask;
  }
  return pix;
}

void fromPix(PIX* pix, formats::Picture& p) {
  const int wpl = pixGetWpl(pix);
  const l_uint32* data = pixGetData(pix);
  const std::size_t stride = p.stride();
  for (int y = 0; y < p.height; ++y) {
    uint8_t* row = p.row(y);
    const l_uint32* words = data + static_cast<std::size_t>(y) * wpl;
    for (std::size_t at = 0; at < stride; ++at)
      row[at] = static_cast<uint8_t>(~(words[at / 4] >> (24 - 8 * (at % 4))));
  }
  formats::whitenPadding(p);
}

// Leptonica prints its complaints on standard error unless told not to.
void quiet() {
  static std::once_flag once;
  std::call_once(once, [] { setMsgSeverity(L_SEVERITY_NONE); });
}

sys::Status replaceBy(PixPtr& pix, PIX* made, const char* what) {
  if (!made) return sys::fail(std::string("Leptonica could not ") + what);
  pix.reset(made);
  return {};
}

}  // namespace

sys::Result<std::optional<double>> clean(formats::Picture& page, const DocOptions& doc) {
  if (!doc.cleans()) return std::optional<double>{};
  if (page.isGrey()) return sys::fail("the page is not line art");
  quiet();
  PixPtr pix = toPix(page);
  if (!pix) return sys::fail("not enough memory for the page");
  if (doc.border)
    if (const sys::Status s = replaceBy(pix, pixRemoveBorderConnComps(pix.get(), 8), "remove the border"); !s)
      return s.failure();
  std::optional<double> angle;
  if (doc.deskew) {
    l_float32 found = 0, confidence = 0;
    // Reduced 4 times for the sweep in steps of half a degree, a little past 10 so that
    // a peak at 10 is seen whole; twice for the search down to 0.01 degree.
    const bool ok = pixFindSkewSweepAndSearch(pix.get(), &found, &confidence, 4, 2, 11.0f, 0.5f, 0.01f) == 0;
    // Below a confidence of 2 the profiles have no clear peak (a blank or picture-only
    // page) and the page is left as it is. Leptonica's own deskew asks for 3 over a
    // sweep of 7 degrees; the wider sweep here lowers the ratio it measures.
    const double turn = ok && confidence >= 2.0f && std::fabs(found) <= 10.5f ? found : 0.0;
    // Leptonica's angle is the clockwise turn that straightens the page; the page's skew
    // is the opposite turn.
    angle = turn == 0.0 ? 0.0 : -turn;
    if (turn != 0.0) {
      const double radians = turn * M_PI / 180.0;
      if (const sys::Status s = replaceBy(
              pix, pixRotate(pix.get(), static_cast<l_float32>(radians), L_ROTATE_SHEAR, L_BRING_IN_WHITE, 0,
                             0),
              "turn the page");
          !s)
        return s.failure();
    }
  }
  if (doc.despeckle > 0) {
    l_int32 changed = 0;
    PIX* specks = pixSelectByArea(pix.get(), static_cast<l_float32>(doc.despeckle), 8, L_SELECT_IF_LTE, &changed);
    if (!specks) return sys::fail("Leptonica could not find the specks");
    pixSubtract(pix.get(), pix.get(), specks);
    pixDestroy(&specks);
  }
  if (doc.despeckleWhite > 0) {
    // Holes are the white components of the inverted page; the paper around the page is
    // one large component and stays.
    pixInvert(pix.get(), pix.get());
    l_int32 changed = 0;
    PIX* holes = pixSelectByArea(pix.get(), static_cast<l_float32>(doc.despeckleWhite), 4, L_SELECT_IF_LTE, &changed);
    if (!holes) return sys::fail("Leptonica could not find the holes");
    pixSubtract(pix.get(), pix.get(), holes);
    pixDestroy(&holes);
    pixInvert(pix.get(), pix.get());
  }
  if (pixGetWidth(pix.get()) != page.width || pixGetHeight(pix.get()) != page.height || pixGetDepth(pix.get()) != 1)
    return sys::fail("Leptonica changed the page's size");
  fromPix(pix.get(), page);
  return angle;
}

}  // namespace convert
