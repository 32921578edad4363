#pragma once
// What the benchmarks (and the fuzz targets) share: a machine with the editor on it,
// a scratch folder for drive C:, noise to fill memory with, and a host that lets a
// benchmark poll as often as it likes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "ui/editor.h"
#include "pc/config.h"
#include "pc/host_link.h"
#include "pc/machine.h"

namespace bench {

// Somebody at the keyboard who never touches it: unlike the default host, it lets a
// program poll the mouse without bound.
class IdleHost : public pc::HostLink {
 public:
  void mousePolled(pc::Machine&) override {}
};

// A fresh folder /tmp/tessaron-WHAT-XXXXXX, removed with what it holds when the
// object goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& what);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A machine configuration with drive C: on FOLDER.
pc::MachineConfig driveC(const TempFolder& folder);

// The next byte of a fixed pseudo-random sequence; noise, so that no code path
// profits from blank bytes.
inline uint8_t noise(uint32_t& seed) {
  return static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
}
// COUNT bytes of noise from linear address AT on.
void fillNoise(pc::Memory& mem, uint32_t at, uint32_t count, uint32_t& seed);

// A machine and the editor on it, nothing else set up.
class World {
 public:
  explicit World(const pc::MachineConfig& config = {}, pc::HostLink* host = nullptr);
  pc::Machine& machine() { return *machine_; }
  tess::Editor& ed() { return *ed_; }
  pc::Memory& mem() { return machine_->memory(); }

  // The screen as start-up leaves it on ADAPTER: its graphics mode, the mouse reset,
  // the work memory, the status line shown and the layout that goes with it; with
  // SHARED_STATE also the tools' settings and the view as start-up sets them.
  void startScreen(uint16_t adapter = tess::adapterVga, bool sharedState = false);

 private:
  std::unique_ptr<pc::Machine> machine_;
  std::unique_ptr<tess::Editor> ed_;
};

}  // namespace bench
