#include "print/print_options.h"

#include <bit>

#include "print/dot_matrix.h"
#include "print/laserjet.h"
#include "print/print_job.h"
#include "ui/editor.h"
#include "ui/menus.h"

namespace tess {

DensityList densityListFor(PrintState& print, uint16_t selection) {
  if (selection & epson9Bit)
    return {menuDensity9, static_cast<int16_t>(DensityTable9.size()), &print.densityChoice9};
  if (selection & epson24Bit)
    return {menuDensity24, static_cast<int16_t>(DensityTable24.size()), &print.densityChoice24};
  if (selection & laserJetBit)
    return {menuLaserSizes, static_cast<int16_t>(LaserSizes.size()), &print.densityChoiceLaser};
  return {};
}

int16_t densityIndex(uint16_t choice, int16_t entries) {
  if (choice == 0) return entries;
  return static_cast<int16_t>(std::countr_zero(choice) + 1);
}

PrintOptions printOptions(uint16_t selection, uint16_t lastPort) {
  PrintOptions o;
  o.rotate = (selection & rotateBit) ? 1 : 0;
  // A turned image starts at the right, so that its top edge runs down the paper's
  // right side as it does on the screen's right.
  o.alignment = o.rotate == 1 ? alignRight : alignLeft;
  if (selection & centreBit) o.alignment = alignCentre;
  if (selection & rightBit) o.alignment = alignRight;
  if (selection & leftBit) o.alignment = alignLeft;
  o.invert = (selection & invertBit) ? 1 : 0;
  o.port = (selection & lpt1Bit) ? 1 : (selection & lpt2Bit) ? 2 : static_cast<int16_t>(lastPort);
  return o;
}

// After every click in the Print list: the first time a printer type is chosen (or a
// port item clicked with a type chosen) in an opening of the list, its density list
// opens beside it. Clicks on the layout options never open it.
void densityListRule(Editor& ed, uint16_t before, uint16_t after, int16_t listEnds) {
  PrintState& p = ed.print;
  const auto type = static_cast<uint16_t>(after & printerTypeBits);
  if (type == 0 || type == p.listShownFor || listEnds == 1 || ((before ^ after) & layoutBits) != 0) return;
  p.listShownFor = type;
  const DensityList list = densityListFor(p, type);
  uint16_t choice = *list.choice;
  if (runPullDown(ed, list.menu, choice, undoScratch(ed, nestedListSaveOffset)) != menuChosen) return;
  *list.choice = choice != 0 ? choice : static_cast<uint16_t>(1u << (list.entries - 1));
}

void printListClick(Editor& ed, OpenList& l, int16_t, uint16_t before) {
  densityListRule(ed, before, l.working, l.ends ? 1 : 0);
}

}  // namespace tess
