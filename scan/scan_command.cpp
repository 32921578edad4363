// The Scan list's commands and the width list behind Window and Overlap Scan.
#include "scan/scan_command.h"

#include "display/input.h"
#include "display/raster.h"
#include "display/viewport.h"
#include "scan/capture.h"
#include "scan/prompt_box.h"
#include "scan/window_scan.h"
#include "ui/editor.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/scroll_indicators.h"
#include "ui/status_line.h"

namespace tess {
namespace {

struct WidthItem {
  uint16_t bit;
  uint16_t width;
};
// The bits depend on the model: bit 2 means 840 here but 1024 in the list below, so a selection
// makes sense only with the model it was made for.
constexpr WidthItem model1Widths[] = {{1, 1024}, {2, 840}, {4, 512}};
constexpr WidthItem otherWidths[] = {{1, 1264}, {2, 1024}, {4, 840}, {8, 512}, {16, 424}};

template <size_t N>
uint16_t widthFor(const WidthItem (&items)[N], uint16_t selection, uint16_t fallback) {
  // The first match in table order wins, so with several bits set the lowest listed one decides;
  // model 1 with selection 6 gives 840.
  for (const WidthItem& item : items)
    if ((selection & item.bit) != 0) return item.width;
  return fallback;
}

}  // namespace

uint16_t scanWidthForSelection(uint8_t scannerModel, uint16_t widthSelection) {
  if (scannerModel == 1) return widthFor(model1Widths, widthSelection, 840);
  return widthFor(otherWidths, widthSelection, 1264);
}

void chooseScanWidth(Editor& ed, uint16_t widthSelection) {
  ed.scan.settings.scanWidth = scanWidthForSelection(ed.app.scannerModel, widthSelection);
}

void runNormalScan(Editor& ed) {
  const DrawingWindow w = drawingWindow(ed);
  fillBytes(ed, w.x, w.y, w.widthBytes, w.height, 0xFFFF);
  drawPromptBox(ed, PromptPurpose::scan);
  const int16_t result =
      captureScan(ed, w.x, w.y, static_cast<uint16_t>(w.widthBytes), static_cast<uint16_t>(w.height),
                  ed.scan.settings.scanWidth, CaptureTarget::page);
  if (result == 0) reportError(ed, dmaCheckErrorMessage);
  // Also runs after a failed capture, since the prompt box has to be replaced by the page.
  drawPageWindow(ed, w.x, w.y, w.widthBytes, w.height, 0, 0, KeepOrigin::reset);
  drawScrollIndicators(ed);
}

void runScanCommand(Editor& ed, uint16_t selection) {
  if ((selection & (scanNormal | scanWindow | scanOverlap)) == 0) return;
  ScanSettings& s = ed.scan.settings;
  hideMouse(ed);
  if ((selection & scanNormal) != 0) {
    s.scanTarget = 0;
    s.scanWidth = captureVariant(ed.app.scannerModel).normalScanWidth;
    runNormalScan(ed);
  } else {
    s.scanTarget = 1;
    s.overlap = (selection & scanOverlap) != 0 ? 1 : 0;
    // The width list sets the flag only when it was confirmed.
    if (ed.app.keyboardCaptured) runWindowScan(ed, static_cast<int16_t>(s.overlap));
  }
  showMouse(ed);
}

void scanListClick(Editor& ed, OpenList& l, int16_t, uint16_t) {
  // Window Scan and Overlap Scan ask for a width first.
  if ((l.working & (scanWindow | scanOverlap)) == 0) return;
  ed.app.keyboardCaptured = false;
  const int16_t widths = ed.app.scannerModel == 1 ? menuScanWidthsModel1 : menuScanWidths;
  uint16_t& word = ed.app.menus.menuResult;
  const FarPointer nested{l.save.segment, static_cast<uint16_t>(l.save.offset + nestedListSaveOffset)};
  if (runPullDown(ed, widths, word, nested) == menuChosen) {
    ed.app.keyboardCaptured = true;
    chooseScanWidth(ed, word);
  }
}

}  // namespace tess
