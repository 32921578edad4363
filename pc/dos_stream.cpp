/*
 * Gives C++ code stdio-like streams whose file access runs through emulated int 21h calls. open()
 * claims a buffer slot, places the name in emulated memory and has DOS open or create the file;
 * read and write then share one buffer, with direction_ telling whether it holds read-ahead or
 * pending output. Changing direction or seeking settles the buffer first, so that the DOS file
 * pointer and the stream position agree. close() flushes, closes the handle and returns the slot.
 * rename, remove and the find functions use the name area and need no slot.
 */
#include "pc/dos_stream.h"

#include <algorithm>
#include <cstring>

#include "pc/dos.h"
#include "pc/dos_errors.h"
#include "pc/machine.h"

namespace pc {

namespace {

// F000h + 800h = F800h: rename needs both names in memory at once, so each gets half of the area.
constexpr uint16_t secondNameOffset = DosStream::nameAreaOffset + DosStream::nameAreaSize / 2;

Registers call(Machine& m, uint8_t function, Registers r = {}) {
  r.setAh(function);
  m.interrupt(0x21, r);
  return r;
}

// Puts an ASCIIZ name where DS:DX (or ES:DI) of the call will point.
bool placeName(Machine& m, uint16_t offset, std::string_view name, std::size_t room) {
  // The extra byte is the terminator. An embedded zero would cut the name short and make DOS act
  // on a different file.
  if (name.size() + 1 > room || name.find('\0') != std::string_view::npos) {
    m.dos().setLastError(dosError::pathNotFound);
    return false;
  }
  uint32_t at = Memory::linear(DosStream::bufferSegment, offset);
  m.memory().writeBlock(at, name.data(), name.size());
  m.memory().write8(at + static_cast<uint32_t>(name.size()), 0);
  return true;
}

Registers nameCall(Machine& m, uint8_t function, uint8_t al = 0, uint16_t cx = 0) {
  Registers r;
  r.setAl(al);
  r.cx = cx;
  r.ds = DosStream::bufferSegment;
  r.dx = DosStream::nameAreaOffset;
  return call(m, function, r);
}

Registers seekCall(Machine& m, uint16_t handle, uint8_t whence, int32_t offset) {
  Registers r;
  r.setAl(whence);
  r.bx = handle;
  // The offset travels as CX:DX in two's complement: -5 becomes CX FFFFh, DX FFFBh.
  r.cx = static_cast<uint16_t>(static_cast<uint32_t>(offset) >> 16);
  r.dx = static_cast<uint16_t>(offset);
  return call(m, 0x42, r);
}

// The largest read a DOS call takes at a paragraph-aligned DS:DX with DX below 10h.
constexpr std::size_t maxDirectRead = 0xFFF0;

// The linear address of a host pointer into the machine's memory, when the whole
// range lies there.
std::optional<uint32_t> programAddress(Machine& m, const uint8_t* p, std::size_t count) {
  const uint8_t* base = m.memory().span(0, Memory::size);
  const auto at = reinterpret_cast<std::uintptr_t>(p), first = reinterpret_cast<std::uintptr_t>(base);
  // Below FFFF0h, where a segment can start at every paragraph.
  constexpr std::uintptr_t limit = 0xFFFF0;
  // The order keeps the unsigned arithmetic from wrapping: the difference is formed only once `at`
  // is known to be no lower than `first`, and `count` is held against the space left instead of
  // being added.
  if (at < first || at - first >= limit || count > limit - (at - first)) return std::nullopt;
  return static_cast<uint32_t>(at - first);
}

}  // namespace

// The slot is claimed before DOS is asked, so a lack of buffers creates no file and leaves no
// handle open; each failure after that must give the slot back. On success the stream owns both
// slot and handle.
std::unique_ptr<DosStream> DosStream::open(Machine& machine, std::string_view dosName,
                                           std::string_view mode) {
  Access access;
  bool create = false, append = false;
  if (mode == "rb") {
    access = Access::read;
  } else if (mode == "wb") {
    access = Access::write;
    create = true;
  } else if (mode == "r+b" || mode == "rb+") {
    access = Access::readWrite;
  } else if (mode == "w+b" || mode == "wb+") {
    access = Access::readWrite;
    create = true;
  } else if (mode == "ab") {
    access = Access::write;
    append = true;
  } else {
    machine.dos().setLastError(dosError::invalidAccess);
    return nullptr;
  }
  std::optional<int> slot = machine.dos().claimStreamSlot();
  if (!slot) {
    machine.dos().setLastError(dosError::tooManyOpenFiles);
    return nullptr;
  }
  if (!placeName(machine, nameAreaOffset, dosName, nameAreaSize / 2)) {
    machine.dos().releaseStreamSlot(*slot);
    return nullptr;
  }
  uint8_t dosAccess = access == Access::read ? 0 : access == Access::write ? 1 : 2;
  // Function 3Ch empties a file that exists, which is why append tries 3Dh first. CX stays 0 for a
  // file without special attributes.
  Registers r = create ? nameCall(machine, 0x3C) : nameCall(machine, 0x3D, dosAccess);
  // "ab" makes the file when it is missing.
  if (append && r.carry() && r.ax == dosError::fileNotFound) r = nameCall(machine, 0x3C);
  if (r.carry()) {
    machine.dos().releaseStreamSlot(*slot);
    return nullptr;
  }
  return std::unique_ptr<DosStream>(new DosStream(machine, r.ax, *slot, access, append));
}

DosStream::DosStream(Machine& machine, uint16_t handle, int slot, Access access, bool append)
    : machine_(machine), handle_(handle), slot_(slot), access_(access), append_(append) {}

DosStream::~DosStream() { close(); }

// Replaces the buffer's contents, so it may run only when all read-ahead is consumed. Zero bytes
// without carry is how DOS reports the end of the file; that and an error both leave the buffer
// empty.
bool DosStream::fill() {
  Registers r;
  r.bx = handle_;
  r.cx = slotSize;
  r.ds = bufferSegment;
  r.dx = slotOffset();
  r = call(machine_, 0x3F, r);
  bufferPos_ = 0;
  bufferFill_ = 0;
  if (r.carry()) {
    error_ = true;
    return false;
  }
  if (r.ax == 0) {
    eof_ = true;
    return false;
  }
  bufferFill_ = r.ax;
  return true;
}

// Writes the pending bytes in one DOS call and empties the buffer even when that fails, so they
// are not tried again. With nothing pending it answers from error_, so an earlier failure still
// counts.
bool DosStream::flushWrites() {
  if (direction_ != Direction::writing || bufferFill_ == 0) return !error_;
  // Done at each flush, not once at opening, so the data lands behind whatever the file holds by
  // then.
  if (append_) seekCall(machine_, handle_, seekEnd, 0);
  Registers r;
  r.bx = handle_;
  r.cx = bufferFill_;
  r.ds = bufferSegment;
  r.dx = slotOffset();
  r = call(machine_, 0x40, r);
  bool complete = !r.carry() && r.ax == bufferFill_;
  bufferFill_ = 0;
  if (!complete) {
    // A short count is DOS's word for a full disk.
    error_ = true;
    closeResult_ = false;
  }
  return complete;
}

// DOS has already moved past everything in the buffer, so the unread part is taken back: with 4096
// bytes held and 100 consumed, the seek is -3996 from the current place. The buffer is emptied
// even if the seek fails.
bool DosStream::dropReadAhead() {
  bool ok = true;
  if (direction_ == Direction::reading && bufferPos_ < bufferFill_) {
    ok = !seekCall(machine_, handle_, seekCur, -static_cast<int32_t>(bufferFill_ - bufferPos_)).carry();
  }
  bufferPos_ = 0;
  bufferFill_ = 0;
  direction_ = Direction::none;
  return ok;
}

std::size_t DosStream::read(void* out, std::size_t count) {
  if (!open_ || access_ == Access::write) {
    error_ = true;
    return 0;
  }
  if (direction_ == Direction::writing) {
    if (!flushWrites()) return 0;
    direction_ = Direction::none;
  }
  direction_ = Direction::reading;
  auto* dst = static_cast<uint8_t*>(out);
  std::size_t done = 0;
  while (done < count) {
    // As the C runtime's fread: with the buffer empty, a request of a buffer's size or
    // more into the program's own memory is one DOS read straight to its place.
    if (bufferPos_ == bufferFill_ && count - done >= slotSize) {
      const auto chunk = static_cast<uint16_t>(std::min<std::size_t>(count - done, maxDirectRead));
      if (auto at = programAddress(machine_, dst + done, chunk)) {
        Registers r;
        r.bx = handle_;
        r.cx = chunk;
        // Linear 12345h becomes 1234h:0005h; with the offset below 10h even the largest chunk
        // stays within the segment.
        r.ds = static_cast<uint16_t>(*at >> 4);
        r.dx = static_cast<uint16_t>(*at & 0xF);
        r = call(machine_, 0x3F, r);
        bufferPos_ = 0;
        bufferFill_ = 0;
        if (r.carry()) {
          error_ = true;
          break;
        }
        if (r.ax == 0) {
          eof_ = true;
          break;
        }
        // A short count does not end the read; the loop goes on until the request is met or DOS
        // returns 0 or an error.
        done += r.ax;
        continue;
      }
    }
    if (bufferPos_ == bufferFill_ && !fill()) break;
    std::size_t n = std::min<std::size_t>(count - done, bufferFill_ - bufferPos_);
    machine_.memory().readBlock(
        Memory::linear(bufferSegment, static_cast<uint16_t>(slotOffset() + bufferPos_)), dst + done, n);
    bufferPos_ = static_cast<uint16_t>(bufferPos_ + n);
    done += n;
  }
  return done;
}

std::size_t DosStream::write(const void* in, std::size_t count) {
  if (!open_ || access_ == Access::read) {
    error_ = true;
    return 0;
  }
  if (direction_ == Direction::reading && !dropReadAhead()) {
    error_ = true;
    return 0;
  }
  direction_ = Direction::writing;
  const auto* src = static_cast<const uint8_t*>(in);
  std::size_t done = 0;
  while (done < count) {
    std::size_t n = std::min<std::size_t>(count - done, slotSize - bufferFill_);
    machine_.memory().writeBlock(
        Memory::linear(bufferSegment, static_cast<uint16_t>(slotOffset() + bufferFill_)), src + done, n);
    bufferFill_ = static_cast<uint16_t>(bufferFill_ + n);
    // Flushing a full buffer at once leaves room for at least one byte at the top of the loop.
    // When it fails, the piece just copied is left out of the count.
    if (bufferFill_ == slotSize && !flushWrites()) return done;
    done += n;
  }
  return done;
}

int DosStream::getc() {
  uint8_t b = 0;
  return read(&b, 1) == 1 ? b : -1;
}

bool DosStream::putc(uint8_t byte) { return write(&byte, 1) == 1; }

bool DosStream::seek(int32_t offset, int whence) {
  if (!open_ || whence < seekSet || whence > seekEnd) return false;
  if (direction_ == Direction::writing && !flushWrites()) return false;
  // Bring the DOS file pointer back from the read-ahead first, so that a refused seek
  // leaves the stream where it was.
  if (!dropReadAhead()) return false;
  eof_ = false;
  return !seekCall(machine_, handle_, static_cast<uint8_t>(whence), offset).carry();
}

int32_t DosStream::tell() {
  if (!open_) return -1;
  Registers r = seekCall(machine_, handle_, seekCur, 0);
  if (r.carry()) return -1;
  int32_t pos = static_cast<int32_t>(static_cast<uint32_t>(r.dx) << 16 | r.ax);
  // DOS stands behind the read-ahead: at 4096 with 3996 bytes unread, the caller is at 100.
  if (direction_ == Direction::reading) return pos - (bufferFill_ - bufferPos_);
  if (direction_ == Direction::writing) {
    // Pending bytes will land at the end of the file wherever the DOS pointer is now, so the end
    // is measured and the pointer put back.
    if (append_) {
      Registers end = seekCall(machine_, handle_, seekEnd, 0);
      seekCall(machine_, handle_, seekSet, pos);
      pos = static_cast<int32_t>(static_cast<uint32_t>(end.dx) << 16 | end.ax);
    }
    return pos + bufferFill_;
  }
  return pos;
}

bool DosStream::close() {
  if (!open_) return closeResult_;
  // Must come while the handle is still open. A failure is kept in closeResult_, and handle and
  // slot are given up all the same.
  flushWrites();
  Registers r;
  r.bx = handle_;
  r = call(machine_, 0x3E, r);
  if (r.carry()) closeResult_ = false;
  open_ = false;
  machine_.dos().releaseStreamSlot(slot_);
  return closeResult_;
}

bool rename(Machine& machine, std::string_view oldName, std::string_view newName) {
  if (!placeName(machine, DosStream::nameAreaOffset, oldName, DosStream::nameAreaSize / 2) ||
      !placeName(machine, secondNameOffset, newName, DosStream::nameAreaSize / 2)) {
    return false;
  }
  Registers r;
  r.ds = DosStream::bufferSegment;
  r.dx = DosStream::nameAreaOffset;
  r.es = DosStream::bufferSegment;
  r.di = secondNameOffset;
  return !call(machine, 0x56, r).carry();
}

bool remove(Machine& machine, std::string_view name) {
  if (!placeName(machine, DosStream::nameAreaOffset, name, DosStream::nameAreaSize)) return false;
  return !nameCall(machine, 0x41).carry();
}

namespace {

std::optional<DosFindRecord> readFindRecord(Machine& machine, const Registers& result) {
  if (result.carry()) return std::nullopt;
  // Function 2Fh returns the transfer area's address in ES:BX, so the record is found wherever the
  // program has put it.
  Registers dta = call(machine, 0x2F);
  const Memory& mem = machine.memory();
  uint32_t at = Memory::linear(dta.es, dta.bx);
  DosFindRecord rec;
  rec.attribute = mem.read8(at + 0x15);
  rec.time = mem.read16(at + 0x16);
  rec.date = mem.read16(at + 0x18);
  rec.size = mem.read16(at + 0x1A) | static_cast<uint32_t>(mem.read16(at + 0x1C)) << 16;
  // Thirteen bytes hold 8 + 1 + 3 characters and the terminator; the bound ends the copy even when
  // no zero turns up.
  for (uint32_t i = 0; i < 13; ++i) {
    char c = static_cast<char>(mem.read8(at + 0x1E + i));
    if (c == 0) break;
    rec.name.push_back(c);
  }
  return rec;
}

}  // namespace

std::optional<DosFindRecord> findFirst(Machine& machine, std::string_view pattern, uint16_t attributes) {
  if (!placeName(machine, DosStream::nameAreaOffset, pattern, DosStream::nameAreaSize)) return std::nullopt;
  return readFindRecord(machine, nameCall(machine, 0x4E, 0, attributes));
}

std::optional<DosFindRecord> findNext(Machine& machine) {
  return readFindRecord(machine, call(machine, 0x4F));
}

}  // namespace pc
