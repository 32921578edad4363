/*
 * Builds the devices of one machine and carries the program's interrupts to them. Devices such as
 * the mouse driver register a handler for their vector when constructed; interrupt() passes it the
 * caller's registers by reference, so results come back in place. Program end travels as an
 * exception.
 */
#include "pc/machine.h"

#include "pc/disk.h"
#include "pc/dma.h"
#include "pc/dos.h"
#include "pc/host_integration.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/parallel.h"
#include "pc/rom_font.h"
#include "pc/scanner_card.h"
#include "pc/timer.h"
#include "pc/video.h"

namespace pc {

Machine::Machine(const MachineConfig& config, HostLink* host)
    : config_(config), host_(host ? host : &defaultHost_), clock_(config.clockMode) {
  // Later devices are still null while an earlier one is constructed, so a constructor can use
  // only those built above it.
  installRomFont(*this);
  video_ = std::make_unique<VideoCard>(*this, config_.adapter);
  keyboard_ = std::make_unique<Keyboard>(*this);
  mouse_ = std::make_unique<MouseDriver>(*this, config_.mouseInstalled);
  dos_ = std::make_unique<Dos>(*this);
  installDiskBios(*this);
  parallel_ = std::make_unique<ParallelPorts>(*this);
  dma_ = std::make_unique<DmaController>(*this);
  scanner_ = std::make_unique<ScannerCard>(*this);
  integration_ = std::make_unique<HostIntegration>(*this);
  timer_ = std::make_unique<TimerBios>(*this);
}

Machine::~Machine() = default;

void Machine::interrupt(uint8_t vector, Registers& regs) {
  clock_.step();
  if (services_[vector]) services_[vector](regs);
  // An interrupt nobody serves returns at once, as an IRET stub in the vector table.
}

void Machine::installService(uint8_t vector, Service service) { services_[vector] = std::move(service); }

void Machine::exitProgram(int code) {
  // Traced first, since the throw leaves at once.
  host_->trace("exit", std::to_string(code));
  throw ProgramExit{code};
}

}  // namespace pc
