#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

class Machine;
struct Registers;

// DOS (int 21h): console, drives, the memory arena, file handles, find first/next
// and the disk transfer area, over the drive mapping of the machine's configuration.
//
//   console  01h 02h 06h 07h 08h 09h 0Bh 0Ch      memory  48h 49h 4Ah
//   drives   0Eh 19h 47h                          files   3Ch-42h 41h 56h
//   search   1Ah 2Fh 4Eh 4Fh                      other   00h 30h 4Ch 51h 59h 5D0Ah 62h
class Dos {
 public:
  explicit Dos(Machine& machine);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // The host file a DOS name means on a drive (0: the current drive; a "X:" prefix in
  // the name wins), existing or the one a create would make; nothing when the name is
  // not a plain 8.3 name (separators, "..", wildcards, device names, too long) or the
  // drive is not mapped.
  std::optional<std::filesystem::path> resolve(char drive, std::string_view name) const;
  char currentDrive() const;  // 'A'..'Z'
  // The code of the last failed DOS call (what function 59h reports).
  uint16_t lastError() const;

  // What writes may still add to the disks before they are full, for tests and the
  // host; nullopt (the default): the host's free space decides.
  void setFreeDiskBytes(std::optional<uint64_t> bytes);
  // The program is between its DOS calls (it reads the mouse): a file it renamed aside
  // loses its old name now (DosFiles::rename).
  void settle();

  // For pc::DosStream, the C runtime over these services: its buffer slots, and the
  // errors it finds before calling DOS. A program sets the error through 5D0Ah.
  std::optional<int> claimStreamSlot();
  void releaseStreamSlot(int slot);
  void setLastError(uint16_t error);

  struct State;

 private:
  void service(Registers& regs);
  std::unique_ptr<State> state_;
};

}  // namespace pc
