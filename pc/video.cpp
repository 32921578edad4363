#include "pc/video.h"

#include <cstring>
#include <vector>

#include "pc/bios_data.h"
#include "pc/hercules.h"
#include "pc/layout.h"
#include "pc/machine.h"
#include "pc/video_render.h"

namespace pc {
namespace {

struct ModeInfo {
  uint8_t mode;
  Scanout scanout;
  uint16_t crtPort;
  uint32_t clearSize;  // bytes cleared from scanout.base by the mode set
  uint16_t clearWord;  // text modes clear to blanks in light grey
};

constexpr Scanout textScanout(uint32_t base, uint32_t pageSize) {
  Scanout s;
  s.kind = Scanout::Kind::text;
  s.base = base;
  s.bankSize = pageSize;
  s.columns = 80;
  s.rows = 25;
  s.width = 640;
  s.height = 200;
  return s;
}

constexpr Scanout graphicsScanout(uint32_t base, uint32_t bankSize, uint8_t banks, int height) {
  Scanout s;
  s.kind = Scanout::Kind::graphics;
  s.graphicsMode = true;
  s.base = base;
  s.bankSize = bankSize;
  s.banks = banks;
  s.linesPerRow = banks;
  s.bytesPerRow = 80;
  s.width = 640;
  s.height = height;
  return s;
}

// EGA and VGA memory is four planes behind the graphics controller. The programs
// leave it at the BIOS defaults: a processor write goes to all four planes and a read
// returns plane 0, so plane 0 alone, kept as the machine's own memory at A000h, holds
// the whole picture (a set bit is colour 15, white).
constexpr uint32_t planeSize = 0x10000;

constexpr ModeInfo modeTable[] = {
    {0x03, textScanout(0xB8000, 0x4000), video::colourCrtPort, 0x4000, 0x0720},
    {0x06, graphicsScanout(0xB8000, 0x2000, 2, 200), video::colourCrtPort, 0x4000, 0},
    {0x07, textScanout(0xB0000, 0x1000), video::monoCrtPort, 0x1000, 0x0720},
    {0x0F, graphicsScanout(0xA0000, planeSize, 1, 350), video::monoCrtPort, planeSize, 0},
    {0x10, graphicsScanout(0xA0000, planeSize, 1, 350), video::colourCrtPort, planeSize, 0},
    {0x11, graphicsScanout(0xA0000, planeSize, 1, 480), video::colourCrtPort, planeSize, 0},
    {0x12, graphicsScanout(0xA0000, planeSize, 1, 480), video::colourCrtPort, planeSize, 0},
};

const ModeInfo* findMode(uint8_t mode) {
  for (const ModeInfo& m : modeTable)
    if (m.mode == mode) return &m;
  return nullptr;
}

bool isEgaOrVga(AdapterKind k) {
  return k == AdapterKind::ega || k == AdapterKind::egaMono || k == AdapterKind::vga ||
         k == AdapterKind::vgaMono;
}
bool isVga(AdapterKind k) { return k == AdapterKind::vga || k == AdapterKind::vgaMono; }
bool hasMonoMonitor(AdapterKind k) { return k == AdapterKind::egaMono || k == AdapterKind::vgaMono; }

// The modes each adapter's BIOS sets; others are ignored. An EGA drives either a
// colour or a monochrome monitor, never both kinds of mode; a VGA sets them all.
bool supports(AdapterKind k, uint8_t mode) {
  switch (k) {
    case AdapterKind::cga:
      return mode == 0x03 || mode == 0x06;
    case AdapterKind::ega:
      return mode == 0x03 || mode == 0x06 || mode == 0x10;
    case AdapterKind::egaMono:
      return mode == 0x07 || mode == 0x0F;
    case AdapterKind::vga:
    case AdapterKind::vgaMono:
      return true;
    case AdapterKind::hercules:
      return mode == 0x07;
  }
  return false;
}

uint8_t bootMode(AdapterKind k) { return k == AdapterKind::hercules || hasMonoMonitor(k) ? 0x07 : 0x03; }

// The mode set's clear: `word` (low byte first) over `size` bytes from `base`.
void clearWords(Memory& mem, uint32_t base, uint32_t size, uint16_t word) {
  uint8_t* p = mem.span(base, size);
  if (!p) return;
  if (word == 0) {
    std::memset(p, 0, size);
    return;
  }
  for (uint32_t a = 0; a + 1 < size; a += 2) {
    p[a] = static_cast<uint8_t>(word);
    p[a + 1] = static_cast<uint8_t>(word >> 8);
  }
}

constexpr uint8_t egaInfoMemory256k = 0x60;
constexpr uint8_t egaInfoKeepMemory = 0x80;

}  // namespace

struct VideoCard::State {
  State(Machine& m, AdapterKind k) : machine(m), kind(k) {}

  Scanout scanout() const { return hercules ? hercules->scanout() : current->scanout; }

  // Keeps the picture before anything can change it, so the last graphics screen
  // survives a return to text mode. Only its memory is copied: a run that never asks
  // for the picture does not pay for drawing it.
  void keepGraphicsFrame() {
    if (!keepLast) return;
    const Scanout s = scanout();
    if (s.kind != Scanout::Kind::graphics) return;
    const uint8_t* page = machine.memory().span(s.base, s.pageBytes());
    if (page) {
      keptMemory.assign(page, page + s.pageBytes());
    } else {
      keptMemory.clear();
    }
    keptScanout = s;
    kept = true;
  }
  const Frame& lastGraphicsFrame() {
    const Scanout s = scanout();
    if (s.kind == Scanout::Kind::graphics) {
      renderScanout(machine.memory(), s, last);
    } else if (kept) {
      renderGraphicsPage(keptMemory.empty() ? nullptr : keptMemory.data(), keptScanout, last);
    }
    return last;
  }

  void setMode(uint8_t requested);
  void writeBda(uint8_t mode, uint16_t crtPort);
  void service(Registers& r);

  Machine& machine;
  AdapterKind kind;
  uint8_t mode = 0x03;
  const ModeInfo* current = &modeTable[0];
  std::unique_ptr<HerculesCard> hercules;
  bool keepLast = true;
  bool kept = false;
  Scanout keptScanout;
  std::vector<uint8_t> keptMemory;
  Frame last;

  uint64_t changes = 0;
  bool seen = false;
  Scanout seenScanout;
  std::vector<uint8_t> seenMemory;
};

void VideoCard::State::writeBda(uint8_t newMode, uint16_t crtPort) {
  Memory& mem = machine.memory();
  mem.write8(layout::biosDataSegment, bda::videoMode, newMode);
  mem.write16(layout::biosDataSegment, bda::textColumns, 80);
  mem.write16(layout::biosDataSegment, bda::crtControllerPort, crtPort);
}

void VideoCard::State::setMode(uint8_t requested) {
  Memory& mem = machine.memory();
  if (kind == AdapterKind::hercules) {
    // The motherboard BIOS sees a monochrome card in the equipment switches and sets
    // mode 7 whatever was asked. It knows nothing of the Hercules configuration port.
    hercules->setTextMode();
    const ModeInfo& text = *findMode(0x07);
    clearWords(mem, hercules::page0, text.clearSize, text.clearWord);
    mode = 0x07;
    writeBda(mode, video::monoCrtPort);
    return;
  }
  const bool egaVga = isEgaOrVga(kind);
  const bool keepMemory = egaVga && (requested & video::keepMemoryFlag);
  const uint8_t number = egaVga ? static_cast<uint8_t>(requested & ~video::keepMemoryFlag) : requested;
  const ModeInfo* info = findMode(number);
  if (!info || !supports(kind, number)) return;

  keepGraphicsFrame();
  current = info;
  mode = number;
  if (!keepMemory) {
    clearWords(mem, info->scanout.base, info->clearSize, info->clearWord);
  }
  writeBda(number, info->crtPort);
  if (egaVga) {
    uint8_t egaInfo = egaInfoMemory256k;
    if (hasMonoMonitor(kind)) egaInfo |= bda::egaInfoMonochrome;
    if (keepMemory) egaInfo |= egaInfoKeepMemory;
    mem.write8(layout::biosDataSegment, bda::egaInfo, egaInfo);
  }
}

void VideoCard::State::service(Registers& r) {
  const Memory& mem = machine.memory();
  switch (r.ah()) {
    case video::setModeFunction:
      setMode(r.al());
      break;
    case video::readModeFunction:
      // Read back from the BIOS data area, as the ROM does.
      r.setAl(mem.read8(layout::biosDataSegment, bda::videoMode));
      r.setAh(mem.read8(layout::biosDataSegment, bda::textColumns));
      r.setBh(0);  // only page 0: the page-select function is not offered
      break;
    case video::displayCombinationFunction:
      if (isVga(kind) && r.al() <= 0x01) {
        if (r.al() == 0x00) {
          r.setBl(hasMonoMonitor(kind) ? video::vgaMonoDisplay : video::vgaColourDisplay);
          r.setBh(0);
        }
        r.setAl(video::displayCombinationFunction);
      }
      break;
    case video::alternateFunction:
      if (isEgaOrVga(kind) && r.bl() == video::egaInformation) {
        r.setBh(hasMonoMonitor(kind) ? 1 : 0);
        r.setBl(video::egaMemory256k);
        r.setCh(0);
        r.setCl(hasMonoMonitor(kind) ? video::monoSwitches : video::colourSwitches);
      }
      break;
    default:
      break;
  }
}

VideoCard::VideoCard(Machine& machine, AdapterKind kind) : state_(std::make_unique<State>(machine, kind)) {
  State& s = *state_;
  if (kind == AdapterKind::hercules)
    s.hercules = std::make_unique<HerculesCard>(machine, [&s] { s.keepGraphicsFrame(); });
  machine.installService(video::interruptVector, [&s](Registers& r) { s.service(r); });
  s.setMode(bootMode(kind));
}

VideoCard::~VideoCard() = default;

AdapterKind VideoCard::kind() const { return state_->kind; }

uint8_t VideoCard::biosMode() const { return state_->mode; }

Scanout VideoCard::scanout() const { return state_->scanout(); }

void VideoCard::render(Frame& out) const { renderScanout(state_->machine.memory(), state_->scanout(), out); }

const Frame& VideoCard::lastGraphicsFrame() const { return state_->lastGraphicsFrame(); }

void VideoCard::keepLastGraphicsFrame(bool keep) {
  state_->keepLast = keep;
  if (!keep) {
    state_->kept = false;
    state_->keptMemory = {};
  }
}

uint64_t VideoCard::changeCount() const {
  State& s = *state_;
  const Scanout now = s.scanout();
  const uint32_t size = now.extent();
  const uint8_t* shown = s.machine.memory().span(now.base, size);
  const bool same = s.seen && now == s.seenScanout && shown && s.seenMemory.size() == size &&
                    (size == 0 || std::memcmp(shown, s.seenMemory.data(), size) == 0);
  if (!same) {
    ++s.changes;
    s.seen = true;
    s.seenScanout = now;
    if (shown) {
      s.seenMemory.assign(shown, shown + size);
    } else {
      s.seenMemory.clear();
    }
  }
  return s.changes;
}

}  // namespace pc
