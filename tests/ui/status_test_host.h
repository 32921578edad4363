#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "pc/host_link.h"
#include "pc/machine.h"

namespace tess::testing {

// Records the trace and the console, and lets a test act on every mouse read.
class StatusHost : public pc::HostLink {
 public:
  std::vector<std::string> events;
  std::string console;
  std::function<void(pc::Machine&, int poll)> onPoll;
  int polls = 0;

  void mousePolled(pc::Machine& m) override {
    ++polls;
    if (onPoll) onPoll(m, polls);
  }
  void trace(std::string_view kind, std::string_view text) override {
    events.push_back(std::string(kind) + " " + std::string(text));
  }
  void consoleOutput(uint8_t ch) override { console.push_back(static_cast<char>(ch)); }

  int bells() const { return static_cast<int>(std::count(console.begin(), console.end(), '\a')); }
  std::vector<std::string> statusEvents() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.rfind("status ", 0) == 0) out.push_back(e.substr(7));
    return out;
  }
};

}  // namespace tess::testing
