#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/editor_run.h"
#include "display/page.h"
#include "display/viewport.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "print/print_command.h"
#include "print/print_fixture.h"
#include "ui/menus.h"

namespace tess::testing_print {

// The Print list's items and the density lists' entries by position.
enum : int {
  itemPrintImage = 0,
  itemPrintSubImage,
  itemEpson9,
  itemEpson24,
  itemLaserJet,
  itemRotate,
  itemInvert,
  itemCentre,
  itemRight,
  itemLeft,
  itemLpt1,
  itemLpt2,
};

// The editor started on VGA with recording printers on both ports (LPT2 can be left
// out), and mouse input played one step per mouse read. After the last step the
// mouse rests with its buttons up, as a user waiting for a job does; a loop that
// keeps polling long after that fails the test.
struct PrintMenuRun {
  std::shared_ptr<Printer> lpt1 = std::make_shared<Printer>();
  std::shared_ptr<Printer> lpt2 = std::make_shared<Printer>();
  testing::EditorRun run;

  struct Step {
    int x, y;
    uint8_t buttons;
    bool ctrlX = false;
    std::string untilStatus;  // rest until the status line shows this
  };
  std::vector<Step> steps;
  std::size_t next = 0;
  long restingPolls = 0;
  static constexpr long restingLimit = 20000;

  explicit PrintMenuRun(bool secondPort = true) {
    run.config.lpt[0] = lpt1;
    if (secondPort) run.config.lpt[1] = lpt2;
  }

  // Starts the editor; false (with the console in the message) when it could not.
  ::testing::AssertionResult start() {
    if (auto code = run.start())
      return ::testing::AssertionFailure() << "ended with " << *code << run.host.console;
    run.host.onPoll = [this](pc::Machine& m) { poll(m); };
    return ::testing::AssertionSuccess();
  }
  Editor& ed() { return *run.ed; }

  void poll(pc::Machine& m) {
    if (next >= steps.size() ||
        (!steps[next].untilStatus.empty() && lastStatus() != steps[next].untilStatus)) {
      if (++restingPolls > restingLimit) throw std::runtime_error("the program kept polling without input");
      m.mouse().hostButtons(0);
      return;
    }
    const Step s = steps[next++];
    m.mouse().hostMoveTo(s.x, s.y);
    m.mouse().hostButtons(s.buttons);
    if (s.ctrlX) m.keyboard().push(24, 0x2D);
  }

  void add(int x, int y, uint8_t buttons) { steps.push_back({x, y, buttons, false, {}}); }
  void click(int x, int y, uint8_t button = pc::mouse::leftButton) {
    add(x, y, 0);
    add(x, y, button);
    add(x, y, 0);
  }
  void rightClickAt(int x, int y) { click(x, y, pc::mouse::rightButton); }
  void ctrlX() { steps.push_back({restX(), restY(), 0, true, {}}); }
  // Nothing until the status line shows `text`, then `polls` polls of rest.
  void waitForStatus(const std::string& text, int polls = 1) {
    steps.push_back({restX(), restY(), 0, false, text});
    for (int i = 1; i < polls; ++i) add(restX(), restY(), 0);
  }
  int restX() const { return steps.empty() ? 320 : steps.back().x; }
  int restY() const { return steps.empty() ? 200 : steps.back().y; }

  int printListX() { return ed().display.layout.iconBarLeft + menuList(menuPrint).placeX; }
  int densityListX(int16_t menu) { return ed().display.layout.iconBarLeft + menuList(menu).placeX; }
  // A left click on item i of the Print list, or of density list `menu`.
  void printItem(int i) {
    click(printListX() + 40, menuItemRow(menuList(menuPrint).placeY, static_cast<int16_t>(i)) + 4);
  }
  void densityItem(int16_t menu, int i) {
    click(densityListX(menu) + 40, menuItemRow(menuList(menu).placeY, static_cast<int16_t>(i)) + 4);
  }
  void dismissPrintList() { rightClickAt(printListX() + 40, menuList(menuPrint).placeY + 6); }
  void dismissDensityList(int16_t menu) { rightClickAt(densityListX(menu) + 40, menuList(menu).placeY + 6); }

  // Runs the Print command over the steps given so far; the exit code when the
  // program ended meanwhile.
  std::optional<int> print() {
    try {
      runPrintCommand(ed());
    } catch (const pc::ProgramExit& e) {
      return e.code;
    }
    return std::nullopt;
  }

  // Black pixels on the page, shown on the screen so that the list's store of the
  // viewport keeps them.
  void drawOnPage(const std::function<bool(int x, int y)>& black, int width, int height) {
    pc::Memory& mem = run.machine->memory();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (!black(x, y)) continue;
        const uint32_t a =
            pageRow(ed().display.work, static_cast<int16_t>(y)).linear() + static_cast<uint32_t>(x / 8);
        mem.write8(a, static_cast<uint8_t>(mem.read8(a) & ~(0x80 >> (x % 8))));
      }
    showViewport(ed());
  }

  std::string lastStatus() const {
    for (auto e = run.host.events.rbegin(); e != run.host.events.rend(); ++e)
      if (e->rfind("status ", 0) == 0) return e->substr(7);
    return {};
  }
  std::vector<std::string> statuses() const {
    std::vector<std::string> out;
    for (const auto& e : run.host.events)
      if (e.rfind("status ", 0) == 0) out.push_back(e.substr(7));
    return out;
  }
  int bells() const {
    int n = 0;
    for (char c : run.host.console) n += c == '\a';
    return n;
  }
};

}  // namespace tess::testing_print
