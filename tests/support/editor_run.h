#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/geometry.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "support/test_support.h"
#include "ui/editor.h"

namespace tess::testing {

// How a test program starts the editor (EditorRun::start): the app's tests with the
// program's own start-up, tests/app/start_for_tests.cpp; the layers below app with
// tests/support/layer_start.cpp, which does what start-up does there.
void startForTests(Editor& ed);

// A host that records what the program prints and lets a test act on every mouse
// read, as the real front ends do.
class RecordingHost : public pc::HostLink {
 public:
  std::string console;
  std::vector<std::string> events;
  std::function<void(pc::Machine&)> onPoll;
  int polls = 0;

  void mousePolled(pc::Machine& m) override {
    ++polls;
    if (onPoll) onPoll(m);
  }
  void trace(std::string_view kind, std::string_view text) override {
    events.push_back(std::string(kind) + " " + std::string(text));
  }
  void consoleOutput(uint8_t ch) override { console.push_back(static_cast<char>(ch)); }
};

// The editor on a fresh machine, drive C: an empty folder, the font files in the
// data folder.
struct EditorRun {
  testing_support::TempDir folder;
  RecordingHost host;
  pc::MachineConfig config;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<Editor> ed;
  uint8_t startMode = 0;  // the BIOS video mode before the program ran

  explicit EditorRun(pc::AdapterKind adapter = pc::AdapterKind::vga, std::string commandLine = "") {
    config.adapter = adapter;
    config.commandLine = std::move(commandLine);
    config.drives['C'] = folder.path();
    config.dataDir = testing_support::dataDir();
  }

  void build() {
    machine = std::make_unique<pc::Machine>(config, &host);
    ed = std::make_unique<Editor>(*machine);
  }

  // The screen bytes of the drawing area, row by row.
  std::vector<uint8_t> drawingArea() const {
    std::vector<uint8_t> bytes;
    const ScreenLayout& l = ed->display.layout;
    for (int16_t y = l.drawTop; y <= l.drawBottom; ++y)
      for (int16_t x = l.drawLeft; x <= l.drawRight; x = static_cast<int16_t>(x + 8)) {
        const PixelAddress a = pixelAddress(ed->display, x, y);
        bytes.push_back(machine->memory().read8(a.segment, a.offset));
      }
    return bytes;
  }

  // startForTests, a title dismissed by a small movement; the exit code when the
  // start ended the program.
  std::optional<int> start() {
    build();
    startMode = static_cast<uint8_t>(machine->memory().read8(0x40, 0x49));
    host.onPoll = [](pc::Machine& m) { m.mouse().hostMotion(1, 0); };
    std::optional<int> code;
    try {
      startForTests(*ed);
    } catch (const pc::ProgramExit& e) {
      code = e.code;
    }
    host.onPoll = nullptr;
    return code;
  }

  // Mouse at (x, y) with the buttons (bit 0 left, bit 1 right) for the next poll.
  void mouse(int x, int y, uint8_t buttons = 0) {
    machine->mouse().hostMoveTo(x, y);
    machine->mouse().hostButtons(buttons);
  }
  uint8_t screenByte(uint16_t offset) const {
    return machine->memory().read8(ed->display.geometry.segment, offset);
  }
};

}  // namespace tess::testing
