#include "host/web/web_run.h"

#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "host/options.h"
#include "host/png1.h"
#include "host/printer_sinks.h"
#include "host/scan_sources.h"
#include "host/script.h"
#include "host/script_player.h"
#include "host/trace.h"
#include "host/web/web_page.h"
#include "host/web/web_scan_source.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/parallel.h"
#include "pc/scanner_card.h"
#include "pc/video.h"

// clang-format off
EM_JS(void, web_script_ended, (), { Module.page.scriptEnded(); });
EM_JS(void, web_program_ended, (int code, const char* reason), {
  Module.page.programEnded(code, UTF8ToString(reason));
});
// clang-format on

namespace host::web {
namespace {

// Polls answered after the script ended and Ctrl-X was given, before the run is
// stopped as one that does not end; as in the native runner.
constexpr long pollsAfterScript = 100000;
constexpr long ctrlXRepeatPolls = 1000;
constexpr uint8_t ctrlX = 24;
constexpr uint8_t scanCodeX = 0x2D;

struct HostStop {
  int code;
  std::string reason;
};

class WebHost : public pc::HostLink {
 public:
  WebHost(const Options& options, Trace& trace, WebPage& page, std::optional<ScriptPlayer>& player)
      : options_(options), trace_(trace), page_(page), player_(player) {}

  void mousePolled(pc::Machine& machine) override {
    machine.clock().feedWatchdog();
    // A printer that ends its page after a pause in the data sees the pause here.
    machine.parallel().idle();
    page_.poll(machine, !player_.has_value());
    if (!player_) return;
    if (!ended_) {
      if (player_->poll(machine)) return;
      ended_ = true;
      page_.presentNow(machine);
      web_script_ended();
      takeFinalScreenshot(machine);
      machine.keyboard().push(ctrlX, scanCodeX);
      return;
    }
    if (++pollsSinceEnd_ % ctrlXRepeatPolls == 0 && !machine.keyboard().available())
      machine.keyboard().push(ctrlX, scanCodeX);
    if (pollsSinceEnd_ > pollsAfterScript)
      throw HostStop{4, "the program did not end after the script (Ctrl-X given " +
                            std::to_string(pollsAfterScript) + " polls ago)"};
  }

  void trace(std::string_view kind, std::string_view text) override {
    trace_.event(kind, text);
    page_.traceEvent(kind, text);
  }

  void consoleOutput(uint8_t ch) override {
    if (ch == 7) {
      trace_.event("bell", "");
      page_.bell();
      return;
    }
    std::fputc(ch, stdout);
    trace_.console(ch);
  }

  bool scriptEnded() const { return ended_; }
  bool outputFailed() const { return outputFailed_; }

  void writeScreenshot(const pc::Frame& frame) {
    std::string error;
    if (!writePng1(options_.screenshot, frame, &error)) {
      std::cerr << "tessaron: " << error << "\n";
      outputFailed_ = true;
    }
  }

 private:
  void takeFinalScreenshot(pc::Machine& machine) {
    if (options_.screenshot.empty()) return;
    pc::Frame frame;
    machine.video().render(frame);
    writeScreenshot(frame);
  }

  const Options& options_;
  Trace& trace_;
  WebPage& page_;
  std::optional<ScriptPlayer>& player_;
  bool ended_ = false;
  bool outputFailed_ = false;
  long pollsSinceEnd_ = 0;
};

std::string readWholeFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read script " + file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

pc::MachineConfig machineConfig(const Options& o, const ProgramSpec& program, Trace& trace,
                                std::shared_ptr<WebScanSource>& scanSource) {
  pc::MachineConfig config;
  config.adapter = o.adapter;
  config.mouseInstalled = o.mouse;
  config.freeMemoryKb = o.memoryKb;
  config.drives = o.drives;
  if (!config.drives.count('C')) config.drives['C'] = driveCFolder;
  config.startDrive = 'C';
  config.dataDir = o.dataDir.empty() ? std::filesystem::path(dataFolder) : o.dataDir;
  config.commandLine = o.commandLine;
  // A script runs on the virtual clock, as headless, so that its screens are the same.
  config.clockMode = o.script.empty() ? pc::Clock::Mode::wallClock : pc::Clock::Mode::virtualSteps;
  config.scannerInstalled = program.editorOptions && o.scanner;
  config.scanLinesPerSecond = o.scanSpeed;
  if (!program.editorOptions) return config;
  for (int i = 0; i < 2; ++i) {
    try {
      config.lpt[i] = makePrinterSink(o.lpt[i], o.paper,
                                      [&trace](std::string_view kind, std::string_view text) { trace.event(kind, text); });
    } catch (const std::exception& e) {
      throw std::runtime_error("--lpt" + std::to_string(i + 1) + ": " + e.what());
    }
  }
  if (config.scannerInstalled) {
    const ScannerFit fit = scannerFor(o.commandLine);
    config.scannerCard = fit.card;
    scanSource = std::make_shared<WebScanSource>(fit.headPixels, o.scanThreshold);
    // The page leaves the picture the user picked before the start in its place.
    if (!o.scanSource.empty()) {
      try {
        scanSource->usePicture(o.scanSource);
      } catch (const std::exception& e) {
        throw std::runtime_error(std::string("--scan-source: ") + e.what());
      }
    }
    config.scanSource = scanSource;
  }
  return config;
}

int ended(int code, const std::string& reason) {
  std::fflush(stdout);
  web_program_ended(code, reason.c_str());
  return code;
}

}  // namespace

int runWebProgram(int argc, char** argv, const ProgramSpec& program) {
  ParseResult parsed = parseOptions(argc, argv, program.name, program.summary, program.editorOptions);
  if (parsed.exitCode) return ended(*parsed.exitCode, "bad host option");
  const Options& options = parsed.options;
  auto refuse = [&](const std::string& message) {
    std::cerr << program.name << ": " << message << "\n";
    return ended(2, message);
  };

  std::optional<ScriptPlayer> player;
  Trace trace;
  Script script;
  if (!options.script.empty()) {
    try {
      script = parseScript(readWholeFile(options.script));
    } catch (const std::exception& e) {
      return refuse(e.what());
    }
  }
  if (!options.trace.empty()) {
    std::string error;
    if (!trace.open(options.trace, &error)) return refuse(error);
  }
  std::shared_ptr<WebScanSource> scanSource;
  pc::MachineConfig config;
  try {
    config = machineConfig(options, program, trace, scanSource);
  } catch (const std::exception& e) {
    return refuse(e.what());
  }

  WebPage page(options);
  page.setPictureHandler([&scanSource](bool picture) {
    if (!scanSource) return;
    try {
      if (picture)
        scanSource->usePicture(pictureFile);
      else
        scanSource->useSample();
    } catch (const std::exception& e) {
      std::cerr << "scanner: " << e.what() << "\n";
    }
  });
  WebHost host(options, trace, page, player);
  pc::Machine machine(config, &host);
  if (options.diskFreeBytes) machine.dos().setFreeDiskBytes(options.diskFreeBytes);
  if (!options.script.empty())
    player.emplace(std::move(script), trace, [&machine] { machine.scanner().pressButton(); });
  const int watchdogSeconds = options.watchdogSeconds;
  machine.clock().setWatchdog(static_cast<uint64_t>(watchdogSeconds) * 1000000u, [watchdogSeconds] {
    throw HostStop{4, "the program read no input for " + std::to_string(watchdogSeconds) + " s of machine time"};
  });

  int code = 0;
  std::optional<HostStop> stopped;
  try {
    program.entry(machine);
    trace.event("exit", "0");
  } catch (const pc::ProgramExit& e) {
    code = e.code;
  } catch (const HostStop& s) {
    stopped = s;
  }
  trace.flush();
  if (stopped) {
    std::cerr << program.name << ": " << stopped->reason << "\n";
    trace.event("stopped", stopped->reason);
  }
  bool failed = false;
  if (player) {
    failed = player->failures() > 0;
    if (!stopped && !host.scriptEnded()) {
      if (auto line = player->pendingLine())
        std::cerr << program.name << ": script:" << *line << ": the program ended before this line\n";
      if (player->expectationPending()) failed = true;
    }
  }
  if (!options.screenshot.empty() && !stopped && !host.scriptEnded())
    host.writeScreenshot(machine.video().lastGraphicsFrame());
  failed = failed || host.outputFailed();
  for (auto& sink : config.lpt) {
    if (!sink) continue;
    try {
      sink->finish();
    } catch (const std::exception& e) {
      std::cerr << program.name << ": printer: " << e.what() << "\n";
      failed = true;
    }
  }
  trace.flush();
  // A program that ended before its script leaves its last picture, as the native
  // screenshot of such a run does; a script's own end left its picture already.
  if (!player || program.holdLastFrame || !host.scriptEnded()) page.holdLastFrame(machine);
  if (stopped) return ended(stopped->code, stopped->reason);
  return ended(failed ? 3 : code, "");
}

}  // namespace host::web
