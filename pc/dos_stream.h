#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pc/layout.h"

namespace pc {

class Machine;

// The C runtime's buffered binary file streams, built on the DOS handle services
// (int 21h 3Ch-42h), so that every file access is the program's own. The transfer
// buffers live in the program's data segment, where DS:DX of a DOS call can reach:
//
//   1000:9000-EFFF  six stream buffers of 1000h bytes, one per open stream
//   1000:F000-FFFF  the name area of open, rename, remove and findFirst
//
// The program must not use this stretch for anything else while streams are open.
// A stream must not outlive the machine it was opened on.
class DosStream {
 public:
  static constexpr uint16_t bufferSegment = layout::programDataSegment;
  static constexpr uint16_t bufferOffset = 0x9000;
  static constexpr uint16_t slotSize = 0x1000;
  static constexpr int slotCount = 6;
  static constexpr uint16_t nameAreaOffset = bufferOffset + slotCount * slotSize;  // F000h
  static constexpr uint16_t nameAreaSize = 0x1000;

  // `whence` values of seek, as the C runtime's.
  static constexpr int seekSet = 0;
  static constexpr int seekCur = 1;
  static constexpr int seekEnd = 2;

  // Modes "rb" (read), "wb" (create or empty, write), "r+b" or "rb+" (read and write
  // an existing file), "w+b" or "wb+" (create or empty, read and write), "ab" (every
  // write at the end, created when missing). Anything else, a DOS error or no free
  // buffer gives nullptr; Dos::lastError() tells the DOS code.
  static std::unique_ptr<DosStream> open(Machine& machine, std::string_view dosName, std::string_view mode);

  ~DosStream();
  DosStream(const DosStream&) = delete;
  DosStream& operator=(const DosStream&) = delete;

  // Whole-item semantics of fread/fwrite with an item size of 1: the count moved.
  std::size_t read(void* out, std::size_t count);
  std::size_t write(const void* in, std::size_t count);
  int getc();  // -1 at the end of the file or on an error
  bool putc(uint8_t byte);
  bool seek(int32_t offset, int whence);  // clears the end-of-file flag
  int32_t tell();
  bool error() const { return error_; }
  bool eof() const { return eof_; }
  // Flushes and closes the handle; false if any write failed (a full disk) or the
  // close did. Further calls do nothing and return the same answer.
  bool close();

  uint16_t handle() const { return handle_; }

 private:
  enum class Access { read, write, readWrite };
  enum class Direction { none, reading, writing };

  DosStream(Machine& machine, uint16_t handle, int slot, Access access, bool append);
  uint16_t slotOffset() const { return static_cast<uint16_t>(bufferOffset + slot_ * slotSize); }
  bool flushWrites();
  bool dropReadAhead();
  bool fill();

  Machine& machine_;
  uint16_t handle_;
  int slot_;
  Access access_;
  bool append_;
  bool open_ = true;
  bool closeResult_ = true;
  bool error_ = false;
  bool eof_ = false;
  Direction direction_ = Direction::none;
  uint16_t bufferPos_ = 0;   // next byte in the buffer
  uint16_t bufferFill_ = 0;  // bytes held (read-ahead) or pending (writes)
};

// One find first/next record as DOS leaves it in the disk transfer area.
struct DosFindRecord {
  uint8_t attribute = 0;
  uint16_t time = 0;  // DOS packed: hours << 11 | minutes << 5 | seconds / 2
  uint16_t date = 0;  // DOS packed: (year - 1980) << 9 | month << 5 | day
  uint32_t size = 0;
  std::string name;  // "NAME.EXT", upper case
};

// DOS 56h and 41h. A rename never replaces an existing file (DOS refuses with
// "access denied"); remove the old file first.
bool rename(Machine& machine, std::string_view oldName, std::string_view newName);
bool remove(Machine& machine, std::string_view name);

// DOS 4Eh/4Fh over the program's current disk transfer area (1Ah sets it), which
// holds the search state between the calls. nullopt when nothing (more) matches.
std::optional<DosFindRecord> findFirst(Machine& machine, std::string_view pattern, uint16_t attributes);
std::optional<DosFindRecord> findNext(Machine& machine);

}  // namespace pc
