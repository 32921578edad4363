#include "pc/dos.h"

#include <algorithm>

#include "pc/dos_errors.h"
#include "pc/dos_internal.h"
#include "pc/dos_stream.h"
#include "pc/layout.h"
#include "pc/machine.h"

namespace pc {

namespace {

// The program segment prefix, the part a program reads.
namespace psp {
constexpr uint16_t memoryTop = 0x02;    // word: first segment beyond the program's memory
constexpr uint16_t environment = 0x2C;  // word: 0, no environment block
constexpr uint16_t commandTail = 0x80;  // length byte, the text, CR
// The length byte at 80h, 126 characters from 81h and the CR at FFh exactly fill the 256-byte PSP.
constexpr std::size_t maxTail = 126;
}  // namespace psp

// The program's own block runs from its PSP up to the arena; it may shrink (which
// changes nothing here) but not grow.
constexpr uint16_t programParagraphs = layout::firstFreeSegment - layout::pspSegment;

// Gives the first segment beyond the arena. A KiB is 64 paragraphs, so 512 KiB asks for 8000h
// paragraphs above the first MCB. The limit is applied in 32 bits, before the cast could cut off
// high bits.
uint16_t arenaTop(uint32_t freeMemoryKb) {
  if (freeMemoryKb == 0) return layout::memoryTopSegment;
  // The free amount is what the largest block can be: above the arena's first MCB.
  uint32_t top = layout::firstFreeSegment + 1u + freeMemoryKb * 64u;
  return static_cast<uint16_t>(std::min<uint32_t>(top, layout::memoryTopSegment));
}

void writePsp(Machine& m, uint16_t top) {
  Memory& mem = m.memory();
  const uint16_t seg = layout::pspSegment;
  mem.fill(Memory::linear(seg, 0), 0, 0x100);
  mem.write8(seg, 0x00, 0xCD);  // INT 20h, where a program may jump to end
  mem.write8(seg, 0x01, 0x20);
  mem.write16(seg, psp::memoryTop, top);
  mem.write16(seg, psp::environment, 0);
  std::string tail = m.config().commandLine;
  // DOS passes the tail with its leading blank; add one when the host did not.
  if (!tail.empty() && tail.front() != ' ') tail.insert(tail.begin(), ' ');
  // Cut before the length byte is written, so that length, text and CR agree. The added blank
  // counts towards the 126.
  if (tail.size() > psp::maxTail) tail.resize(psp::maxTail);
  mem.write8(seg, psp::commandTail, static_cast<uint8_t>(tail.size()));
  mem.writeBlock(Memory::linear(seg, psp::commandTail + 1), tail.data(), tail.size());
  mem.write8(seg, static_cast<uint16_t>(psp::commandTail + 1 + tail.size()), 0x0D);
}

struct ErrorInfo {
  uint16_t code;
  uint8_t errorClass, action, locus;
};
// Function 59h: class, suggested action and locus of the last error.
constexpr ErrorInfo errorInfo[] = {
    {dosError::fileNotFound, 0x08, 0x03, 0x02},     {dosError::pathNotFound, 0x08, 0x03, 0x02},
    {dosError::tooManyOpenFiles, 0x01, 0x04, 0x01}, {dosError::accessDenied, 0x03, 0x03, 0x02},
    {dosError::invalidHandle, 0x07, 0x04, 0x01},    {dosError::insufficientMemory, 0x01, 0x04, 0x05},
    {dosError::invalidBlock, 0x07, 0x04, 0x05},     {dosError::invalidAccess, 0x07, 0x04, 0x01},
    {dosError::invalidDrive, 0x08, 0x03, 0x02},     {dosError::notSameDevice, 0x0D, 0x03, 0x02},
    {dosError::noMoreFiles, 0x08, 0x03, 0x02},      {dosError::driveNotReady, 0x0B, 0x07, 0x02},
    {dosError::seekError, 0x0B, 0x04, 0x02},
};

}  // namespace

// Gives nullopt when no zero byte turns up within limit bytes, so a runaway string is refused
// instead of being cut short. The address runs on linearly and does not wrap at the end of the
// segment.
std::optional<std::string> readAsciiz(const Machine& machine, uint16_t segment, uint16_t offset,
                                      std::size_t limit) {
  std::string s;
  uint32_t at = Memory::linear(segment, offset);
  for (std::size_t i = 0; i < limit; ++i) {
    char c = static_cast<char>(machine.memory().read8(at + static_cast<uint32_t>(i)));
    if (c == 0) return s;
    s.push_back(c);
  }
  return std::nullopt;
}

// The DTA starts at PSP:0080h, as in DOS, on top of the command tail. A program that searches for
// files without first calling 1Ah can lose its tail.
Dos::State::State(Machine& m)
    : machine(m),
      arena(m.memory(), layout::firstFreeSegment, arenaTop(m.config().freeMemoryKb), layout::pspSegment),
      files(m),
      dtaSegment(layout::pspSegment),
      dtaOffset(psp::commandTail) {}

Dos::Dos(Machine& machine) : state_(std::make_unique<State>(machine)) {
  // Uses the same arenaTop as the arena, so the memory top a program reads in its PSP matches what
  // 48h can hand out.
  writePsp(machine, arenaTop(machine.config().freeMemoryKb));
  machine.installService(0x21, [this](Registers& r) { service(r); });
  machine.installService(0x20, [this, &machine](Registers&) {
    state_->files.closeAll();
    machine.exitProgram(0);
  });
}

Dos::~Dos() = default;

// Any error in locating the name becomes nullopt, and the stored last error is left as it was.
std::optional<std::filesystem::path> Dos::resolve(char drive, std::string_view name) const {
  DosFiles::Location loc = state_->files.locateIn(drive, name);
  if (loc.error) return std::nullopt;
  return loc.path;
}

char Dos::currentDrive() const { return static_cast<char>('A' + state_->files.currentDrive()); }
uint16_t Dos::lastError() const { return state_->lastError; }
void Dos::setLastError(uint16_t error) {
  state_->lastError = error;
  state_->setDetail.reset();
}
void Dos::setFreeDiskBytes(std::optional<uint64_t> bytes) { state_->files.setFreeDiskBytes(bytes); }
void Dos::settle() { state_->files.settleAside(); }

// Takes the lowest clear bit of the mask: with slots 0 and 2 in use (101b) it returns 1 and leaves
// 111b. With all slots taken the caller gets nullopt.
std::optional<int> Dos::claimStreamSlot() {
  for (int i = 0; i < DosStream::slotCount; ++i) {
    if (!(state_->streamSlots & (1u << i))) {
      state_->streamSlots |= 1u << i;
      return i;
    }
  }
  return std::nullopt;
}

void Dos::releaseStreamSlot(int slot) { state_->streamSlots &= ~(1u << slot); }

void Dos::service(Registers& r) {
  State& s = *state_;
  Machine& m = s.machine;
  // Returns false after a failure, so that callers fill their result registers only when the call
  // worked.
  auto answer = [&](const DosFiles::Result& res) {
    if (res.error) {
      s.fail(r, res.error);
      return false;
    }
    s.succeed(r);
    return true;
  };
  auto name = [&](uint16_t seg, uint16_t off) { return readAsciiz(m, seg, off); };

  switch (r.ah()) {
    case 0x00:
      // Files are closed first because exitProgram is relied on not to return: there is no return
      // after it, and control would otherwise run into the console functions.
      s.files.closeAll();
      m.exitProgram(0);
    case 0x01:
    case 0x02:
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0B:
    case 0x0C:
      consoleService(s, r);
      return;

    case 0x0E:  // select drive DL; AL = number of logical drives
      s.files.selectDrive(r.dl());
      r.setAl(static_cast<uint8_t>(s.files.logicalDrives()));
      return;
    case 0x19:
      r.setAl(static_cast<uint8_t>(s.files.currentDrive()));
      return;
    case 0x1A:
      s.dtaSegment = r.ds;
      s.dtaOffset = r.dx;
      return;
    case 0x2F:
      r.es = s.dtaSegment;
      r.bx = s.dtaOffset;
      return;
    case 0x30:  // DOS 3.30
      // AL holds the major version 3 and AH the minor version 1Eh, which is 30.
      r.ax = 0x1E03;
      r.bx = 0;
      r.cx = 0;
      return;
    case 0x47: {  // current folder of drive DL (0 current): always the drive's root
      int drive = r.dl() == 0 ? s.files.currentDrive() : r.dl() - 1;
      // A: and B: pass even when unmapped, since they exist as floppy drives. DL = 3 gives drive
      // 2, C:, which must be mapped.
      if (drive < 0 || drive >= 26 || (drive > 1 && !s.files.isMapped(static_cast<char>('A' + drive)))) {
        s.fail(r, dosError::invalidDrive);
        return;
      }
      // The root is an empty string, because DOS gives this path without drive or leading
      // backslash.
      m.memory().write8(r.ds, r.si, 0);
      r.ax = 0x0100;
      s.succeed(r);
      return;
    }

    case 0x48: {
      DosArena::Result res = s.arena.allocate(r.bx);
      if (res.error) {
        s.fail(r, res.error);
        // Programs commonly ask for FFFFh paragraphs just to fail and learn the largest block from
        // BX.
        r.bx = res.largest;
        return;
      }
      r.ax = res.segment;
      s.succeed(r);
      return;
    }
    case 0x49: {
      DosArena::Result res = s.arena.release(r.es);
      if (res.error)
        s.fail(r, res.error);
      else
        s.succeed(r);
      return;
    }
    case 0x4A: {
      // The PSP's block lies below the arena, which has no record of it, so it is handled apart
      // from the blocks made by 48h.
      if (r.es == layout::pspSegment) {
        if (r.bx <= programParagraphs) {
          s.succeed(r);
        } else {
          s.fail(r, dosError::insufficientMemory);
          r.bx = programParagraphs;
        }
        return;
      }
      DosArena::Result res = s.arena.resize(r.es, r.bx);
      if (res.error) {
        s.fail(r, res.error);
        // BX carries a size only when memory ran short; for other errors it keeps the caller's
        // value.
        if (res.error == dosError::insufficientMemory) r.bx = res.largest;
        return;
      }
      s.succeed(r);
      return;
    }
    case 0x4C:
      s.files.closeAll();
      m.exitProgram(r.al());

    case 0x3C:
    case 0x3D:
    case 0x41:
    case 0x4E: {
      // These four functions share the name at DS:DX. One without a terminating zero fails before
      // the files are touched.
      auto text = name(r.ds, r.dx);
      if (!text) {
        s.fail(r, dosError::pathNotFound);
        return;
      }
      DosFiles::Result res;
      if (r.ah() == 0x3C)
        res = s.files.create(*text, r.cx);
      else if (r.ah() == 0x3D)
        res = s.files.open(*text, r.al());
      else if (r.ah() == 0x41)
        res = s.files.remove(*text);
      else
        res = s.files.findFirst(*text, r.cx, Memory::linear(s.dtaSegment, s.dtaOffset));
      // Only create and open return a handle in AX; delete and find first have no value to pass
      // on.
      if (answer(res) && (r.ah() == 0x3C || r.ah() == 0x3D)) r.ax = static_cast<uint16_t>(res.value);
      return;
    }
    case 0x3E:
      answer(s.files.close(r.bx));
      return;
    case 0x3F:
    case 0x40: {
      uint32_t at = Memory::linear(r.ds, r.dx);
      DosFiles::Result res = r.ah() == 0x3F ? s.files.read(r.bx, at, r.cx) : s.files.write(r.bx, at, r.cx);
      if (answer(res)) r.ax = static_cast<uint16_t>(res.value);
      return;
    }
    case 0x42: {
      // The distance is CX:DX, so CX = 1 and DX = 2 mean 10002h. The new position goes back split
      // the other way, high word in DX and low word in AX.
      DosFiles::Result res = s.files.seek(r.bx, r.al(), static_cast<uint32_t>(r.cx) << 16 | r.dx);
      if (answer(res)) {
        r.ax = static_cast<uint16_t>(res.value);
        r.dx = static_cast<uint16_t>(res.value >> 16);
      }
      return;
    }
    case 0x4F:
      answer(s.files.findNext(Memory::linear(s.dtaSegment, s.dtaOffset)));
      return;
    case 0x56: {
      auto from = name(r.ds, r.dx);
      auto to = name(r.es, r.di);
      // Both names must be readable before rename is tried.
      if (!from || !to) {
        s.fail(r, dosError::pathNotFound);
        return;
      }
      answer(s.files.rename(*from, *to));
      return;
    }
    case 0x59: {
      r.ax = s.lastError;
      auto it = std::find_if(std::begin(errorInfo), std::end(errorInfo),
                             [&](const ErrorInfo& e) { return e.code == s.lastError; });
      // A code missing from the table, including 0 for no error, gets this general answer. Details
      // set by 5Dh then override either one.
      ErrorInfo info = it != std::end(errorInfo) ? *it : ErrorInfo{s.lastError, 0x0D, 0x04, 0x01};
      if (s.setDetail) info = {s.lastError, s.setDetail->errorClass, s.setDetail->action, s.setDetail->locus};
      r.setBh(info.errorClass);
      r.setBl(info.action);
      r.setCh(info.locus);
      return;
    }
    case 0x5D: {
      // 0Ah, set extended error: DS:DX points at a DOS parameter list whose words
      // are the registers 59h is to report (AX the code, BH class, BL action, CH
      // locus). The network functions of 5Dh are not here.
      if (r.al() != 0x0A) {
        s.fail(r, dosError::invalidFunction);
        return;
      }
      const Memory& mem = s.machine.memory();
      const uint32_t list = Memory::linear(r.ds, r.dx);
      // The list holds AX, BX and CX as words at 0, 2 and 4. A BX of 0D04h gives class 0Dh and
      // action 04h.
      const uint16_t bx = mem.read16(list + 2), cx = mem.read16(list + 4);
      s.lastError = mem.read16(list);
      s.setDetail = Dos::State::ErrorDetail{static_cast<uint8_t>(bx >> 8), static_cast<uint8_t>(bx),
                                            static_cast<uint8_t>(cx >> 8)};
      return;
    }
    case 0x51:
    case 0x62:
      // There is one program, so its PSP is always the current one.
      r.bx = layout::pspSegment;
      return;

    default:
      s.fail(r, dosError::invalidFunction);
      return;
  }
}

}  // namespace pc
