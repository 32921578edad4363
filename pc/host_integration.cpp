/*
 * Answers the multiplex calls by which the program describes its picture, keeping one page and at
 * most one view of it. A page description comes first: until one is accepted, the other two
 * reports are ignored. State is stored before the host is told, so its pageEvent handler can read
 * the new page and view.
 */
#include "pc/host_integration.h"

#include "pc/machine.h"
#include "pc/memory.h"

namespace pc {

namespace {

// Only a layout whose every byte lies in the address space and whose banks do not
// overlap is kept.
bool sound(const PageLayout& p) {
  if (p.width == 0 || p.height == 0 || p.bytesPerRow == 0 || p.rowsPerBank == 0) return false;
  if (p.width > 8u * p.bytesPerRow) return false;
  const uint32_t bankBytes = uint32_t{p.bytesPerRow} * p.rowsPerBank;
  // The step matters only once a second bank is used: 87 rows of 90 bytes take 7830 bytes and fit
  // a step of 8192.
  if (bankBytes > p.bankStep && p.height > p.rowsPerBank) return false;
  const uint32_t last = p.rowAddress(p.height - 1u) + p.bytesPerRow;
  return last <= Memory::size;
}

}  // namespace

HostIntegration::HostIntegration(Machine& machine) : machine_(machine) {
  machine.installService(integration::interruptVector, [this](Registers& r) {
    if (r.ah() == integration::multiplexId) service(r);
    // Other multiplex numbers belong to nobody here and return unchanged.
  });
}

void HostIntegration::service(Registers& r) {
  switch (r.al()) {
    case integration::installCheck:
      r.setAl(integration::installed);
      r.bx = integration::version;
      return;
    case integration::describePage: {
      PageLayout p;
      p.firstBank = Memory::linear(r.es, 0);
      p.bankStep = uint32_t{r.bx} * 16u;
      p.width = r.cx;
      p.height = r.dx;
      p.bytesPerRow = r.si;
      p.rowsPerBank = r.di;
      p.dpi = r.bp;
      // A refused layout leaves the earlier page and view in force and raises no event.
      const bool ok = sound(p);
      r.setCarry(!ok);
      if (!ok) return;
      page_ = p;
      view_.reset();
      machine_.host().pageEvent(machine_, Event::pageDescribed);
      return;
    }
    case integration::pageMatchesFile:
      if (!page_) return;
      view_.reset();
      machine_.host().pageEvent(machine_, Event::pageMatchesFile);
      return;
    case integration::atRest:
      if (!page_) return;
      view_ = ViewOnScreen{r.bx, r.cx, r.dx, r.si, r.di, r.bp};
      machine_.host().pageEvent(machine_, Event::atRest);
      return;
    default:
      return;
  }
}

}  // namespace pc
