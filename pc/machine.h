#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "pc/clock.h"
#include "pc/config.h"
#include "pc/host_link.h"
#include "pc/memory.h"
#include "pc/port_bus.h"
#include "pc/registers.h"

namespace pc {

class VideoCard;
class Keyboard;
class MouseDriver;
class Dos;
class ParallelPorts;
class DmaController;
class ScannerCard;
class HostIntegration;
class TimerBios;

// Thrown when the program ends (DOS function 4Ch); the host's main catches it, so
// every exit path unwinds to the same place.
struct ProgramExit {
  int code;
};

// The emulated PC: memory, ports, interrupt services and the devices plugged in.
// Nothing is global: every test may build a fresh machine.
class Machine {
 public:
  using Service = std::function<void(Registers&)>;

  explicit Machine(const MachineConfig& config, HostLink* host = nullptr);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineConfig& config() const { return config_; }
  // Maps a drive while the program runs (a host folder that appears later, as the
  // pictures dropped on the window).
  void mapDrive(char letter, const std::filesystem::path& folder) { config_.drives[letter] = folder; }
  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }
  PortBus& ports() { return ports_; }
  Clock& clock() { return clock_; }
  HostLink& host() { return *host_; }

  VideoCard& video() { return *video_; }
  Keyboard& keyboard() { return *keyboard_; }
  MouseDriver& mouse() { return *mouse_; }
  Dos& dos() { return *dos_; }
  ParallelPorts& parallel() { return *parallel_; }
  DmaController& dma() { return *dma_; }
  ScannerCard& scanner() { return *scanner_; }
  HostIntegration& integration() { return *integration_; }
  const HostIntegration& integration() const { return *integration_; }
  TimerBios& timer() { return *timer_; }

  // The program's view of the hardware.
  void interrupt(uint8_t vector, Registers& regs);
  uint8_t inp(uint16_t port) {
    clock_.step();
    return ports_.in8(port);
  }
  void outp(uint16_t port, uint8_t value) {
    clock_.step();
    ports_.out8(port, value);
  }
  uint16_t inpw(uint16_t port) {
    clock_.step();
    return ports_.in16(port);
  }
  void outpw(uint16_t port, uint16_t value) {
    clock_.step();
    ports_.out16(port, value);
  }
  // An event for the host's trace. Programs use it for what a debugging monitor
  // would have shown (the status text); devices for what they did.
  void trace(std::string_view kind, std::string_view text) { host_->trace(kind, text); }

  // Device side.
  void installService(uint8_t vector, Service service);
  [[noreturn]] void exitProgram(int code);

 private:
  MachineConfig config_;
  HostLink defaultHost_;
  HostLink* host_;
  Memory memory_;
  PortBus ports_;
  Clock clock_;
  std::array<Service, 256> services_;
  std::unique_ptr<VideoCard> video_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<MouseDriver> mouse_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<ParallelPorts> parallel_;
  std::unique_ptr<DmaController> dma_;
  std::unique_ptr<ScannerCard> scanner_;
  std::unique_ptr<HostIntegration> integration_;
  std::unique_ptr<TimerBios> timer_;
};

}  // namespace pc
