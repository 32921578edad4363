// "Condense Copy" and "Condense Overlap": the page shrunk to a size drawn over its
// overview, then placed on the page through the merge dialogue.
#include "scan/condense.h"

#include <algorithm>

#include "display/cursor_shapes.h"
#include "display/input.h"
#include "display/page.h"
#include "display/raster.h"
#include "display/viewport.h"
#include "scan/merge_dialogue.h"
#include "scan/overview.h"
#include "scan/prompt_box.h"
#include "scan/reduced_image.h"
#include "scan/select_area.h"
#include "ui/editor.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/poll_input.h"
#include "ui/scroll_indicators.h"
#include "ui/status_line.h"

namespace tess {
namespace {

constexpr int16_t strongestFactor = 9;
constexpr int16_t mildCap = 5;
constexpr int32_t reducedBlockBytes = 0x10000;

// Percent of the pixels left when one column in x and one row in y are dropped, rounded down: 5
// and 5 give 4 * 4 * 100 / 25 = 64, 5 and 6 give 66.
int32_t keptPercent(int32_t x, int32_t y) { return (x - 1) * (y - 1) * 100 / (x * y); }

void whiteFrame(Editor& ed, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  drawBox(ed, boxFrameOnly, x1, y1, x2, y2, 0, BoxInk{});
}

void overviewOutline(Editor& ed) {
  const OverviewFrame& f = ed.scan.overview;
  // One pixel of space stays between picture and frame: the overview's columns run from x0 to x0 +
  // 315, the frame stands at x0 - 2 and x0 + 317.
  whiteFrame(ed, static_cast<int16_t>(f.x0 - 2), static_cast<int16_t>(f.y0 - 2),
             static_cast<int16_t>(f.x0 + 317), static_cast<int16_t>(f.y0 + f.height + 1));
}

// The drawing area as it was before the prompt box, kept in the UndoBuffer (which the
// shrinking overwrites anyway).
FarPointer savedArea(const Editor& ed) { return undoScratch(ed, 0); }

// Handed to selectArea through restoreSavedArea. The rectangle must match the one
// chooseCondenseSize saves, and the copy is good only until the shrinking overwrites the
// UndoBuffer.
void restoreDrawingArea(Editor& ed) {
  const ScreenLayout& l = ed.display.layout;
  restoreRect(ed, l.drawLeft, l.drawTop, static_cast<int16_t>(l.drawRight - l.drawLeft + 1),
              static_cast<int16_t>(l.drawBottom - l.drawTop + 1), savedArea(ed));
}

void redrawView(Editor& ed) {
  showViewport(ed);
  drawScrollIndicators(ed);
}

}  // namespace

bool thinnedCopyFits(int16_t xFactor, int16_t yFactor) {
  if (xFactor < 2 || yFactor < 2) return false;
  const int32_t rowBytes = (thinnedWidth(xFactor) + 7) / 8;
  const int32_t rows = page::height - page::height / yFactor;
  // Dividing before doubling counts whole rows per block, since a row is not split between the two
  // blocks.
  return rows <= reducedBlockBytes / rowBytes * 2;
}

CondenseFactors condenseFactors(int16_t width, int16_t height, int16_t overviewHeight) {
  const int32_t w = std::max<int16_t>(width, 1), h = std::max<int16_t>(height, 1);
  const int32_t half = std::max(overviewHeight / 2, 1);
  CondenseFactors c;
  if (w <= 158 && h <= half) {
    c.reduction = Reduction::keepOneInN;
    // A width of 100 gives 316 / 100 = 3, one column kept in three; widths of 35 or less end at
    // the cap of 9.
    c.x = static_cast<int16_t>(std::min<int32_t>(316 / w, strongestFactor));
    c.y = static_cast<int16_t>(std::min<int32_t>(overviewHeight / h, strongestFactor));
    return c;
  }
  const int32_t step = std::max<int32_t>(half / 9, 1);
  // Wider targets lose fewer columns: N is 2 at 158 pixels and grows by one per 17 more, so 250
  // gives 92 / 17 + 2 = 7. Heights do the same in steps of a ninth of half the overview.
  int32_t x = (std::max<int32_t>(w, 158) - 158) / 17 + 2;
  int32_t y = (std::max<int32_t>(h, half) - half) / step + 2;
  // Above 66 percent both factors become 5, which keeps 64 percent; 7 and 7 would have kept 73.
  if (keptPercent(x, y) > 66) x = y = mildCap;
  if (!thinnedCopyFits(static_cast<int16_t>(x), static_cast<int16_t>(y))) {
    // Kept areas of exactly 66 % thin to a few rows more than the two blocks hold.
    int32_t bestX = 2, bestY = 2, best = -1;
    // Pairs are tried from the largest factors down and only a strictly larger area replaces the
    // best, so a tie keeps the larger column factor. 2 and 2 remain if no pair fits.
    for (int32_t a = x; a >= 2; --a)
      for (int32_t b = y; b >= 2; --b)
        if (thinnedCopyFits(static_cast<int16_t>(a), static_cast<int16_t>(b)) && keptPercent(a, b) > best) {
          best = keptPercent(a, b);
          bestX = a;
          bestY = b;
        }
    x = bestX;
    y = bestY;
  }
  c.x = static_cast<int16_t>(x);
  c.y = static_cast<int16_t>(y);
  return c;
}

int16_t chooseCondenseSize(Editor& ed) {
  const ScreenLayout& l = ed.display.layout;
  SelectionState& s = ed.scan.selection;
  MouseState& mouse = ed.display.mouse;
  placeOverview(ed, OverviewLayout::centred);
  buildOverview(ed);
  const OverviewFrame& f = ed.scan.overview;
  const DrawingWindow w = drawingWindow(ed);
  fillBytes(ed, w.x, w.y, w.widthBytes, w.height, 0x0000);
  hideMouse(ed);
  drawOverview(ed, f.x0, f.y0, 40, f.height, 0, 0, KeepStart::reset);
  overviewOutline(ed);
  confineMouse(ed, f.x0, 315, f.y0, static_cast<int16_t>(f.height - 1), f.x0, f.y0, CursorShow::keep);

  mouse.left = mouse.right = Button::up;
  saveRect(ed, l.drawLeft, l.drawTop, static_cast<int16_t>(l.drawRight - l.drawLeft + 1),
           static_cast<int16_t>(l.drawBottom - l.drawTop + 1), savedArea(ed));
  drawPromptBox(ed, PromptPurpose::condense);

  s.width = 316;
  s.height = f.height;
  s.sizePreviewMode = true;
  mouse.left = mouse.right = Button::up;
  do {
    pollInput(ed);
  } while (mouse.left != Button::held && mouse.right != Button::held);

  showStatusMessage(ed, adjustCondenseSizeMessage);
  s.restoreOnFirstRightPress = true;
  s.restoreSavedArea = restoreDrawingArea;
  selectArea(ed, SelectForm::overview);
  s.sizePreviewMode = false;
  s.restoreOnFirstRightPress = false;
  s.restoreSavedArea = nullptr;
  const int16_t x2 = std::min(s.x2, overviewRight(f));
  const int16_t y2 = std::min(s.y2, overviewBottom(f));
  setCursorShape(ed, busyCursor);  // shows the cursor again

  const auto width = static_cast<int16_t>(x2 - s.x1 + 1);
  const auto height = static_cast<int16_t>(y2 - s.y1 + 1);
  const CondenseFactors c = condenseFactors(width, height, f.height);
  showStatusMessage(ed, waitingToCondenseMessage);
  if (c.reduction == Reduction::keepOneInN)
    return makeDecimatedCopy(ed, c.x, c.y, DecimateTarget::reducedImage);
  return makeThinnedCopy(ed, c.x, c.y);
}

void runCondense(Editor& ed, int16_t combine) {
  MergeState& m = ed.scan.merge;
  // A fine offset left by an earlier merge must not shift this one.
  m.fineX = m.fineY = 0;
  if (chooseCondenseSize(ed) == 0) return redrawView(ed);
  makeStripPreview(ed, StripSource::reducedImage);
  // One preview column stands for four image columns. The row count below is read only after
  // makeStripPreview has built the preview.
  const auto pw = static_cast<int16_t>(ed.scan.reduced.width / 4);
  const auto ph = static_cast<int16_t>(ed.scan.preview.rows);
  const OverviewFrame& f = ed.scan.overview;
  const DrawingWindow w = drawingWindow(ed);
  fillBytes(ed, w.x, w.y, w.widthBytes, w.height, 0x0000);
  hideMouse(ed);
  showStatusMessage(ed, selectImageDataMessage);
  drawPreviewRegion(ed, f.x0, f.y0, pw, ph, 0, 0, Combine::replace);
  overviewOutline(ed);
  showMouse(ed);
  runMergeDialogue(ed, {MergeSourceKind::condensed, combine == 1 ? Combine::overlay : Combine::replace,
                        OverviewLayout::centred, pw, ph});
}

}  // namespace tess
