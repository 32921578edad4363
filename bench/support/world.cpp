#include "bench/support/world.h"

#include <cstdlib>
#include <system_error>

#include "app/startup.h"
#include "display/adapter.h"
#include "display/input.h"
#include "display/page.h"

namespace bench {

TempFolder::TempFolder(const std::string& what) {
  std::string pattern = "/tmp/tessaron-" + what + "-XXXXXX";
  // mkdtemp replaces the six X's inside the string's own buffer, so the string holds the real
  // folder name only after this call.
  if (!mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // With an error code a failed removal is reported in ec, not thrown out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

pc::MachineConfig driveC(const TempFolder& folder) {
  pc::MachineConfig config;
  config.drives['C'] = folder.path();
  return config;
}

void fillNoise(pc::Memory& mem, uint32_t at, uint32_t count, uint32_t& seed) {
  for (uint32_t i = 0; i < count; ++i) mem.write8(at + i, noise(seed));
}

World::World(const pc::MachineConfig& config, pc::HostLink* host)
    : machine_(std::make_unique<pc::Machine>(config, host)), ed_(std::make_unique<tess::Editor>(*machine_)) {}

void World::startScreen(uint16_t adapter, bool sharedState) {
  tess::Editor& e = *ed_;
  e.display.adapter = adapter;
  const tess::ScreenSize size = tess::setGraphicsMode(*machine_, adapter);
  tess::resetMouse(e);
  tess::allocateWorkMemory(e, adapter);
  if (sharedState) tess::initSharedState(e);
  e.app.statusLineShown = true;
  tess::fixScreenLayout(e, size.maxX, size.maxY);
}

}  // namespace bench
