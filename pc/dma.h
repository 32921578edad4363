#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace pc {

class Machine;

// The first 8237 DMA controller of the PC (byte channels 0 to 3) and its page
// registers. A device on a channel moves bytes into memory through it; the
// controller never runs on its own time: before the program reads or writes any of
// its registers it lets each attached device catch up with the clock, so the
// registers read as if the transfers had run meanwhile.
//
//   port     write                         read
//   00h-07h  channel 0-3 base address      channel current address (2n)
//            and count (2n, 2n+1), low     and current count (2n+1), low
//            byte then high (flip-flop)    byte then high (flip-flop)
//   08h      command (bit 2: disable)      status (below), TC bits cleared
//   09h      request: bits 0-1 channel,    FFh
//            bit 2 set / clear
//   0Ah      single mask: bits 0-1         FFh
//            channel, bit 2 set / clear
//   0Bh      mode (below)                  FFh
//   0Ch      clear the byte flip-flop      FFh
//   0Dh      master clear                  temporary register
//   0Eh      clear all mask bits           FFh
//   0Fh      all mask bits (bits 0-3)      mask bits (bits 0-3), upper bits 1
//   87h 83h  page (address bits 16-23)
//   81h 82h  of channels 0, 1, 2, 3
//
// Status register: bits 0-3 channel has reached terminal count (cleared by the
// read), bits 4-7 channel's device is requesting.
//
// Mode register: bits 0-1 channel; bits 2-3 transfer 00 verify, 01 write (device to
// memory), 10 read (memory to device); bit 4 auto-initialise; bit 5 address
// decrement; bits 6-7 demand, single, block, cascade.
//
// A channel moves a byte per request until its count runs from 0 to FFFFh: that is
// terminal count (count + 1 bytes in all). Without auto-initialise the channel then
// masks itself, as the 8237 does. The address wraps inside its 64 KiB page; the page
// register is not incremented. Unlike the 8237, a readback's high byte is the one
// of the word whose low byte was read, so a transfer between the two reads cannot
// tear it.
class DmaController {
 public:
  static constexpr uint16_t statusPort = 0x08;
  static constexpr uint16_t commandPort = 0x08;
  static constexpr uint16_t requestPort = 0x09;
  static constexpr uint16_t singleMaskPort = 0x0A;
  static constexpr uint16_t modePort = 0x0B;
  static constexpr uint16_t clearFlipFlopPort = 0x0C;
  static constexpr uint16_t masterClearPort = 0x0D;
  static constexpr uint16_t clearMaskPort = 0x0E;
  static constexpr uint16_t allMaskPort = 0x0F;
  static constexpr uint16_t pagePorts[4] = {0x87, 0x83, 0x81, 0x82};

  static constexpr uint8_t commandDisable = 0x04;
  static constexpr uint8_t maskSet = 0x04;
  static constexpr uint8_t requestSet = 0x04;
  static constexpr uint8_t modeTransferMask = 0x0C;
  static constexpr uint8_t modeVerify = 0x00;
  static constexpr uint8_t modeWrite = 0x04;
  static constexpr uint8_t modeRead = 0x08;
  static constexpr uint8_t modeAutoInit = 0x10;
  static constexpr uint8_t modeDecrement = 0x20;
  static constexpr uint8_t modeCascade = 0xC0;

  static constexpr uint16_t addressPort(int channel) { return static_cast<uint16_t>(2 * channel); }
  static constexpr uint16_t countPort(int channel) { return static_cast<uint16_t>(2 * channel + 1); }
  static constexpr uint8_t terminalCountBit(int channel) { return static_cast<uint8_t>(1u << channel); }

  // What a device's offer came to.
  struct Transfer {
    std::size_t accepted = 0;
    bool terminalCount = false;  // the channel reached terminal count with the last byte taken
  };

  // A device's hook: move the bytes that have come in up to now; return whether the
  // device is still requesting (its DREQ line, seen in the status register).
  using CatchUp = std::function<bool()>;

  explicit DmaController(Machine& machine);
  ~DmaController();

  // Device side. Offers bytes for memory on a channel; the channel takes as many as
  // it can: none while masked, disabled, not in write or verify mode, or cascaded.
  // An offer stops at terminal count, so the device sees it at the byte it came.
  Transfer deviceWrite(int channel, const uint8_t* data, std::size_t count);
  // Whether a byte offered now would be taken.
  bool accepting(int channel) const;
  void attachDevice(int channel, CatchUp catchUp);

  // The channel's registers, for devices and tests (no catch-up, no side effects).
  uint32_t currentLinearAddress(int channel) const;
  uint16_t currentCount(int channel) const;
  bool masked(int channel) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
