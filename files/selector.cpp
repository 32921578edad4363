#include "files/selector.h"

#include <algorithm>

#include "pc/memory.h"
#include "pc/registers.h"
#include "ui/editor.h"
#include "ui/icon_bar.h"

namespace tess {
namespace {

constexpr uint8_t dosInterrupt = 0x21;
constexpr uint8_t diskInterrupt = 0x13;
constexpr uint8_t bellCharacter = 7;
// The first row a list may use: the icon bar ends at row 33.
constexpr int16_t highestListTop = iconBarBottom + 2;

// The sectors the readiness test reads: cylinder 6, head 0, sector 3, two of them.
constexpr uint8_t testCylinder = 6;
constexpr uint8_t testSector = 3;
constexpr uint8_t testSectorCount = 2;
constexpr int readinessAttempts = 3;

pc::Registers dos(Editor& ed, uint8_t function, uint8_t dl = 0) {
  pc::Registers r;
  r.setAh(function);
  r.setDl(dl);
  ed.pc.interrupt(dosInterrupt, r);
  return r;
}

}  // namespace

int16_t fileMenuX(const Editor& ed) {
  return static_cast<int16_t>(ed.display.layout.iconBarLeft + iconPitch * iconFile);
}

int16_t innerListX(const Editor& ed) { return static_cast<int16_t>(fileMenuX(ed) + 40); }

int16_t fittingItemCount(const Editor& ed, int16_t count) {
  const int16_t room =
      static_cast<int16_t>((ed.display.layout.maxY - highestListTop - menuPixelHeight(0)) / 10);
  return std::max<int16_t>(1, std::min(count, room));
}

int16_t listTop(const Editor& ed, int16_t preferredY, int16_t count) {
  // The list and the row under it (its saved region) must lie on the screen.
  const int16_t lowest = static_cast<int16_t>(ed.display.layout.maxY - menuPixelHeight(count));
  return std::max(highestListTop, std::min(preferredY, lowest));
}

int16_t isFloppyReady(Editor& ed, int16_t drive) {
  bool failed = true;
  for (int attempt = 0; attempt < readinessAttempts; ++attempt) {
    pc::Registers r;
    r.setAh(0x02);
    r.setAl(testSectorCount);
    r.setCh(testCylinder);
    r.setCl(testSector);
    r.setDh(0);
    r.setDl(static_cast<uint8_t>(drive));
    r.es = ed.display.work.undoBuffer;
    r.bx = floppyScratchOffset;
    ed.pc.interrupt(diskInterrupt, r);
    // Only the last attempt counts: the first reads spin the drive up.
    failed = r.carry();
  }
  return failed ? -1 : 0;
}

int16_t defaultDrive(Editor& ed) { return dos(ed, 0x19).al(); }

int16_t setDefaultDrive(Editor& ed, int16_t drive) {
  const pc::Registers r = dos(ed, 0x0E, static_cast<uint8_t>(drive));
  if (drive >= r.al()) return -1;
  // DOS keeps the old default for a drive letter with no disk behind it; the search
  // that follows would otherwise list the wrong drive.
  return defaultDrive(ed) == drive ? 0 : -1;
}

void ringBell(Editor& ed) { dos(ed, 0x06, bellCharacter); }

}  // namespace tess
