/*
 * Gives the DOS tests a machine with a scratch C: drive and a host that logs what the machine
 * sends out. A helper puts names or data into guest memory at dataSeg, loads the registers and
 * raises int 21h; the results come back in a register copy. Names and transfer data sit at
 * separate offsets, so reading or writing through a handle leaves the last name in place.
 */
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"
#include "pc/layout.h"
#include "pc/machine.h"
#include "support/test_support.h"

namespace dos_test {

using testing_support::labelOf;

// A host that records what the machine tells it and can feed keys while polled.
struct RecordingHost : pc::HostLink {
  std::vector<std::string> events;  // "kind text"
  std::string console;
  std::vector<uint16_t> keysOnPoll;  // pushed one per poll
  int polls = 0;

  void mousePolled(pc::Machine& m) override {
    ++polls;
    if (!keysOnPoll.empty()) {
      // The low byte is push's first argument and the high byte its second: 0x1C0D goes in as
      // 0x0D, 0x1C.
      m.keyboard().push(static_cast<uint8_t>(keysOnPoll.front()),
                        static_cast<uint8_t>(keysOnPoll.front() >> 8));
      keysOnPoll.erase(keysOnPoll.begin());
    }
  }
  void trace(std::string_view kind, std::string_view text) override {
    events.push_back(std::string(kind) + " " + std::string(text));
  }
  void consoleOutput(uint8_t ch) override { console.push_back(static_cast<char>(ch)); }
};

// Where the tests put names and data for the DOS calls.
constexpr uint16_t dataSeg = 0x1000;
constexpr uint16_t nameOff = 0x0000;
constexpr uint16_t secondNameOff = 0x0100;
constexpr uint16_t bufferOff = 0x1000;

inline void writeFile(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A machine whose C: is a fresh folder, with helpers for the int 21h calls.
class DosFixture {
 public:
  explicit DosFixture(pc::MachineConfig config = {}) {
    if (config.drives.empty()) config.drives['C'] = dir.path();
    machine = std::make_unique<pc::Machine>(config, &host);
  }

  pc::Machine& m() { return *machine; }

  pc::Registers call(uint8_t ah, pc::Registers r = {}) {
    // AH is set last, so the function number wins over the AH the caller passed in r, while AL
    // survives.
    r.setAh(ah);
    machine->interrupt(0x21, r);
    return r;
  }
  void putName(uint16_t off, std::string_view name) {
    machine->memory().writeBlock(pc::Memory::linear(dataSeg, off), name.data(), name.size());
    // DOS names end in a zero byte, which is added here; a name of up to 255 bytes still stays
    // below secondNameOff.
    machine->memory().write8(dataSeg, static_cast<uint16_t>(off + name.size()), 0);
  }
  pc::Registers nameCall(uint8_t ah, std::string_view name, uint8_t al = 0, uint16_t cx = 0) {
    putName(nameOff, name);
    pc::Registers r;
    r.setAl(al);
    r.cx = cx;
    r.ds = dataSeg;
    r.dx = nameOff;
    return call(ah, r);
  }
  pc::Registers transfer(uint8_t ah, uint16_t handle, uint16_t count) {
    pc::Registers r;
    r.bx = handle;
    r.cx = count;
    r.ds = dataSeg;
    r.dx = bufferOff;
    return call(ah, r);
  }
  pc::Registers writeBytes(uint16_t handle, std::string_view bytes) {
    machine->memory().writeBlock(pc::Memory::linear(dataSeg, bufferOff), bytes.data(), bytes.size());
    return transfer(0x40, handle, static_cast<uint16_t>(bytes.size()));
  }
  std::string readBytes(uint16_t handle, uint16_t count) {
    pc::Registers r = transfer(0x3F, handle, count);
    if (r.carry()) return "<error>";
    // AX holds the count really read, so a read across the end of the file gives a shorter string.
    std::string s(r.ax, '\0');
    machine->memory().readBlock(pc::Memory::linear(dataSeg, bufferOff), s.data(), s.size());
    return s;
  }

  // Members are destroyed in reverse order: the machine goes first, while the host it points to
  // and the folder behind C: still exist.
  testing_support::TempDir dir;
  RecordingHost host;
  std::unique_ptr<pc::Machine> machine;
};

}  // namespace dos_test
