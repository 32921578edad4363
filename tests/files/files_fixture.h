#pragma once
// An editor on a machine whose C: is a fresh folder, over the pages of
// formats/page_fixture.h.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "display/geometry.h"
#include "display/page.h"
#include "formats/page_fixture.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "support/test_support.h"
#include "ui/editor.h"

namespace files_test {

// A host that keeps the trace, the status texts and the bells, and whose user
// clicks the left button at once whenever the program waits for a click.
struct RecordingHost : pc::HostLink {
  std::vector<std::string> statusTexts;
  std::vector<std::string> events;
  int bells = 0;
  int polls = 0;
  void mousePolled(pc::Machine& m) override { m.mouse().hostButtons(++polls % 2); }
  void trace(std::string_view kind, std::string_view text) override {
    events.push_back(std::string(kind) + " " + std::string(text));
    if (kind == "status") statusTexts.emplace_back(text);
  }
  void consoleOutput(uint8_t ch) override { bells += ch == 7; }
};

// An editor on VGA with the status line shown, its C: drive a fresh folder.
class EditorFixture {
 public:
  explicit EditorFixture(std::filesystem::path folder = {}) {
    pc::MachineConfig config;
    config.drives['C'] = folder.empty() ? dir.path() : folder;
    machine = std::make_unique<pc::Machine>(config, &host);
    ed = std::make_unique<tess::Editor>(*machine);
    ed->display.adapter = tess::adapterVga;
    tess::setScreenGeometry(ed->display.geometry, tess::adapterVga);
    tess::ScreenLayout& l = ed->display.layout;
    l.maxX = 639;
    l.maxY = 479;
    l.drawRight = 631;
    l.drawBottom = 461;
    ed->app.statusLineShown = 1;
    ed->display.work = testWorkMemory();
    page = std::make_unique<Page>(machine->memory(), ed->display.work);
  }
  std::filesystem::path file(std::string_view name) const { return dir.path() / std::string(name); }

  testing_support::TempDir dir;
  RecordingHost host;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<tess::Editor> ed;
  std::unique_ptr<Page> page;
};

}  // namespace files_test
