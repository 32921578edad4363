#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

class Machine;

// DOS (int 21h): console, drives, the memory arena, file handles, find first/next
// and the disk transfer area, over the drive mapping of the machine's configuration.
class Dos {
 public:
  explicit Dos(Machine& machine);
  ~Dos();

  // The host file a DOS name means on a drive, or nothing when the name is not a
  // plain 8.3 name (separators, "..", device names) or the drive is not mapped.
  std::optional<std::filesystem::path> resolve(char drive, std::string_view name) const;
  char currentDrive() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
