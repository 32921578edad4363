/*
 * Port accesses from the program and byte offers from devices meet in one State, which holds the
 * four channels and the shared command, mask and status bits. A port access first runs the device
 * hooks through catchUp; a hook hands its bytes to deviceWrite, and take moves them into memory
 * and updates the channel's address and count. take itself runs no hooks, so a hook can call it
 * freely.
 */
#include "pc/dma.h"

#include <algorithm>
#include <array>

#include "pc/machine.h"

namespace pc {

namespace {

struct Channel {
  uint16_t baseAddress = 0;
  uint16_t baseCount = 0;
  uint16_t address = 0;
  uint16_t count = 0;
  uint8_t mode = 0;
  uint8_t page = 0;
  DmaController::CatchUp device;
};

}  // namespace

// The port handlers hold a raw pointer to this object, so it stays at one heap address for the
// controller's life.
struct DmaController::State {
  Machine& machine;
  std::array<Channel, 4> channels;
  uint8_t command = 0;
  uint8_t status = 0;  // terminal-count bits only; request bits come from the devices
  uint8_t request = 0;
  uint8_t mask = 0x0F;
  uint8_t temporary = 0;
  bool highByte = false;  // the byte pointer flip-flop
  uint16_t readLatch = 0;
  bool catchingUp = false;

  explicit State(Machine& m) : machine(m) {}

  // Devices move what has come in before the program sees or changes a register.
  uint8_t catchUp() {
    uint8_t requesting = 0;
    // A hook that touches a DMA port comes back here; it gets no request bits instead of starting
    // the hooks again.
    if (catchingUp) return requesting;
    catchingUp = true;
    for (int n = 0; n < 4; ++n)
      if (channels[n].device && channels[n].device()) requesting |= static_cast<uint8_t>(0x10 << n);
    catchingUp = false;
    return requesting;
  }

  // Each byte replaces one half of the base and reloads the whole current word. With base 1234h,
  // writing 78h then 56h gives 1278h, then 5678h.
  void writeWord(uint16_t& base, uint16_t& current, uint8_t value) {
    if (highByte)
      base = static_cast<uint16_t>((base & 0x00FF) | (value << 8));
    else
      base = static_cast<uint16_t>((base & 0xFF00) | value);
    current = base;
    highByte = !highByte;
  }

  // The high byte comes from the word as it was when its low byte was read: bytes
  // that arrive between the two reads would otherwise tear the value.
  uint8_t readWord(uint16_t value) {
    if (!highByte) readLatch = value;
    uint8_t byte = highByte ? static_cast<uint8_t>(readLatch >> 8) : static_cast<uint8_t>(readLatch);
    highByte = !highByte;
    return byte;
  }

  void masterClear() {
    command = 0;
    status = 0;
    request = 0;
    mask = 0x0F;
    temporary = 0;
    highByte = false;
  }

  // The hooks run before the register is picked, and their answers become status bits 4-7: a
  // requesting device on channel 1 gives 20h.
  uint8_t read(uint16_t port) {
    const uint8_t requesting = catchUp();
    if (port < 8) {
      Channel& c = channels[port / 2];
      return readWord(port % 2 ? c.count : c.address);
    }
    switch (port) {
      case statusPort: {
        uint8_t value = static_cast<uint8_t>(status | requesting);
        // Only the terminal-count bits are stored, so only they are cleared; request bits are
        // asked for anew at the next read.
        status = 0;
        return value;
      }
      case masterClearPort:
        return temporary;
      case allMaskPort:
        return static_cast<uint8_t>(mask | 0xF0);
      default:
        return 0xFF;
    }
  }

  // The first catchUp moves bytes already due under the old settings. The second, after a control
  // register changes, lets a device that was just unmasked start at once. Address and count bytes
  // return before it, as a word may be half written.
  void write(uint16_t port, uint8_t value) {
    catchUp();
    if (port < 8) {
      Channel& c = channels[port / 2];
      if (port % 2)
        writeWord(c.baseCount, c.count, value);
      else
        writeWord(c.baseAddress, c.address, value);
      return;
    }
    // Decoded for every control port, but used just by those whose value carries a channel number
    // in bits 0-1.
    const int n = value & 3;
    const uint8_t bit = static_cast<uint8_t>(1u << n);
    switch (port) {
      case commandPort:
        command = value;
        break;
      case requestPort:
        request = static_cast<uint8_t>(value & requestSet ? request | bit : request & ~bit);
        break;
      case singleMaskPort:
        mask = static_cast<uint8_t>(value & maskSet ? mask | bit : mask & ~bit);
        break;
      case modePort:
        channels[n].mode = value;
        break;
      case clearFlipFlopPort:
        highByte = false;
        break;
      case masterClearPort:
        masterClear();
        break;
      case clearMaskPort:
        mask = 0;
        break;
      case allMaskPort:
        mask = static_cast<uint8_t>(value & 0x0F);
        break;
      default:
        break;
    }
    catchUp();
  }

  // Checked again for each run in take, since a transfer can mask its own channel. Read mode is
  // refused because bytes here go only towards memory.
  bool accepting(int n) const {
    const Channel& c = channels[n];
    const uint8_t transfer = c.mode & modeTransferMask;
    return !(command & commandDisable) && !(mask & (1u << n)) && (c.mode & 0xC0) != modeCascade &&
           (transfer == modeWrite || transfer == modeVerify);
  }

  // Takes bytes until the offer, the address page (increment) or the count ends.
  Transfer take(int n, const uint8_t* data, std::size_t count) {
    Transfer t;
    Channel& c = channels[n];
    Memory& memory = machine.memory();
    while (t.accepted < count && accepting(n)) {
      const bool decrement = c.mode & modeDecrement;
      // Bytes up to terminal count and, incrementing, up to the end of the page; a
      // decrementing channel goes byte by byte.
      const std::size_t left = static_cast<std::size_t>(c.count) + 1;
      // With address FFF0h, count 00FFh and 64 bytes offered, the run is min(64, 256, 16) = 16;
      // the next pass puts the other 48 at the start of the same page.
      std::size_t run =
          decrement ? 1 : std::min<std::size_t>({count - t.accepted, left, 0x10000u - c.address});
      // A verify transfer counts its bytes and moves the address, but stores nothing.
      if ((c.mode & modeTransferMask) == modeWrite) {
        const uint32_t linear = (static_cast<uint32_t>(c.page) << 16) | c.address;
        // Above the end of the address space there is no memory to take the bytes.
        if (linear < Memory::size)
          memory.writeBlock(linear, data + t.accepted, std::min<std::size_t>(run, Memory::size - linear));
      }
      t.accepted += run;
      // The cast to 16 bits makes the address wrap within its page without changing the page
      // register.
      c.address = static_cast<uint16_t>(decrement ? c.address - run : c.address + run);
      const bool ended = run == left;
      // On the last byte the count passes from 0 to FFFFh, which is what a program polling it sees
      // unless auto-initialise reloads it.
      c.count = static_cast<uint16_t>(c.count - run);
      if (ended) {
        status |= terminalCountBit(n);
        t.terminalCount = true;
        if (c.mode & modeAutoInit) {
          c.address = c.baseAddress;
          c.count = c.baseCount;
        } else {
          mask |= static_cast<uint8_t>(1u << n);
        }
        // Stops even when auto-initialise has rearmed the channel; the device must offer the
        // remaining bytes again.
        break;
      }
    }
    return t;
  }
};

DmaController::DmaController(Machine& machine) : state_(std::make_unique<State>(machine)) {
  State* s = state_.get();
  auto read = [s](uint16_t port) { return s->read(port); };
  auto write = [s](uint16_t port, uint8_t value) { s->write(port, value); };
  machine.ports().attachRange(0x00, 0x10, read, write);
  for (int n = 0; n < 4; ++n) {
    uint16_t port = pagePorts[n];
    machine.ports().attach(
        port,
        [s, n](uint16_t) {
          s->catchUp();
          return s->channels[n].page;
        },
        [s, n](uint16_t, uint8_t value) {
          s->catchUp();
          s->channels[n].page = value;
        });
  }
}

// Defined here because unique_ptr needs the complete State to destroy it.
DmaController::~DmaController() = default;

DmaController::Transfer DmaController::deviceWrite(int channel, const uint8_t* data, std::size_t count) {
  if (channel < 0 || channel > 3) return {};
  return state_->take(channel, data, count);
}

bool DmaController::accepting(int channel) const {
  return channel >= 0 && channel <= 3 && state_->accepting(channel);
}

void DmaController::attachDevice(int channel, CatchUp catchUp) {
  if (channel >= 0 && channel <= 3) state_->channels[channel].device = std::move(catchUp);
}

uint32_t DmaController::currentLinearAddress(int channel) const {
  // Other channel numbers wrap onto 0-3 here, whereas deviceWrite and accepting turn them down.
  const Channel& c = state_->channels[channel & 3];
  return (static_cast<uint32_t>(c.page) << 16) | c.address;
}

uint16_t DmaController::currentCount(int channel) const { return state_->channels[channel & 3].count; }

bool DmaController::masked(int channel) const { return state_->mask & (1u << (channel & 3)); }

}  // namespace pc
