#include "host/run.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "host/modules.h"
#include "host/open_pictures.h"
#include "host/options.h"
#include "host/png1.h"
#include "host/printer_sinks.h"
#include "host/scan_sources.h"
#include "host/script.h"
#include "host/script_player.h"
#include "host/trace.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/parallel.h"
#include "pc/scanner_card.h"
#include "pc/video.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// Polls answered after the script ended and Ctrl-X was given, before the run is
// stopped as one that does not end.
constexpr long pollsAfterScript = 100000;
constexpr long ctrlXRepeatPolls = 1000;
// Polls after the window was closed before the run is stopped without the program.
constexpr long pollsAfterClose = 1000;
constexpr uint8_t ctrlX = 24;
constexpr uint8_t scanCodeX = 0x2D;

// Ends a run from the host side: the watchdog, a program that does not end.
struct HostStop {
  int code;
  std::string reason;
};

// Ends the run from inside a poll when the window closed; not an error.
struct WindowClosed {};

fs::path defaultDataDir() {
  fs::path build = TESSARON_BUILD_DATA_DIR;
  fs::path installed = TESSARON_DATA_DIR;
  std::error_code ec;
  // A program started from the build tree uses the fonts built beside it.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.parent_path() == build.parent_path() && fs::is_directory(build, ec)) return build;
  if (fs::is_directory(installed, ec)) return installed;
  if (fs::is_directory(build, ec)) return build;
  return {};
}

// The machine's outside world during a run.
class RunHost : public pc::HostLink {
 public:
  RunHost(const Options& options, Trace& trace, FrontEnd* window, std::optional<ScriptPlayer>& player)
      : options_(options), trace_(trace), window_(window), player_(player) {}

  void mousePolled(pc::Machine& machine) override {
    machine.clock().feedWatchdog();
    // A printer that ends its page after a pause in the data (a dot-matrix job sends
    // no form feed) sees the pause here.
    machine.parallel().idle();
    if (window_) {
      window_->poll(machine, !player_.has_value());
      if (window_->closeRequested() && ++pollsSinceClose_ > pollsAfterClose) throw WindowClosed{};
    }
    if (!player_) return;
    if (!ended_) {
      if (player_->poll(machine)) return;
      ended_ = true;
      takeFinalScreenshot(machine);
      machine.keyboard().push(ctrlX, scanCodeX);
      return;
    }
    // A key the program takes for something else (a scan stopped by any key) must not
    // leave it running: Ctrl-X is given again whenever the type-ahead is empty.
    if (++pollsSinceEnd_ % ctrlXRepeatPolls == 0 && !machine.keyboard().available())
      machine.keyboard().push(ctrlX, scanCodeX);
    if (pollsSinceEnd_ > pollsAfterScript)
      throw HostStop{4, "the program did not end after the script (Ctrl-X given " +
                            std::to_string(pollsAfterScript) + " polls ago)"};
  }

  void trace(std::string_view kind, std::string_view text) override { trace_.event(kind, text); }

  void consoleOutput(uint8_t ch) override {
    if (ch == 7) {
      trace_.event("bell", "");
      if (window_) window_->bell();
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
  FrontEnd* window_;
  std::optional<ScriptPlayer>& player_;
  bool ended_ = false;
  bool outputFailed_ = false;
  long pollsSinceEnd_ = 0;
  long pollsSinceClose_ = 0;
};

std::optional<std::string> readWholeFile(const fs::path& file, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) {
    error = "cannot read script " + file.string() + ": it is a folder";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read script " + file.string() + ": " + std::generic_category().message(errno);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Builds the machine's configuration from the options. Throws std::runtime_error
// with a one-line reason when a printer sink or scan source cannot be made.
pc::MachineConfig machineConfig(const Options& o, const ProgramSpec& program, Trace& trace) {
  pc::MachineConfig config;
  config.adapter = o.adapter;
  config.mouseInstalled = o.mouse;
  config.freeMemoryKb = o.memoryKb;
  config.drives = o.drives;
  std::error_code ec;
  if (!config.drives.count('C')) {
    fs::path cwd = fs::current_path(ec);
    if (ec) throw std::runtime_error("cannot find the current folder: " + ec.message());
    config.drives['C'] = cwd;
  }
  config.startDrive = 'C';
  config.dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
  config.commandLine = o.commandLine;
  config.clockMode = o.headless ? pc::Clock::Mode::virtualSteps : pc::Clock::Mode::wallClock;
  config.scannerInstalled = program.editorOptions && o.scanner;
  config.scanLinesPerSecond = o.scanSpeed;
  if (program.editorOptions) {
    for (int i = 0; i < 2; ++i) {
      try {
        config.lpt[i] = makePrinterSink(
            o.lpt[i], o.paper,
            [&trace](std::string_view kind, std::string_view text) { trace.event(kind, text); });
      } catch (const std::exception& e) {
        throw std::runtime_error("--lpt" + std::to_string(i + 1) + ": " + e.what());
      }
    }
    if (config.scannerInstalled) {
      // The card and the head of the scanner model that the editor's argument names.
      const ScannerFit fit = scannerFor(o.commandLine);
      config.scannerCard = fit.card;
      try {
        config.scanSource = makeScanSource(o.scanSource, o.scanThreshold, fit.headPixels);
      } catch (const std::exception& e) {
        throw std::runtime_error(std::string("--scan-source: ") + e.what());
      }
    }
  }
  return config;
}

}  // namespace

int runProgram(int argc, char** argv, const ProgramSpec& program) {
  ParseResult parsed = parseOptions(argc, argv, program.name, program.summary, program.editorOptions);
  if (parsed.exitCode) return *parsed.exitCode;
  const Options& options = parsed.options;
  auto refuse = [&](const std::string& message) {
    std::cerr << program.name << ": " << message << "\n";
    return 2;
  };

  // The whole script is read and checked before anything runs. A headless run
  // without one behaves as an empty script: it ends as Ctrl-X ends it.
  std::optional<ScriptPlayer> player;
  Trace trace;
  Script script;
  if (!options.script.empty()) {
    std::string error;
    auto text = readWholeFile(options.script, error);
    if (!text) return refuse(error);
    try {
      script = parseScript(*text);
    } catch (const ScriptError& e) {
      return refuse(e.what());
    }
  }
  if (!options.trace.empty()) {
    std::string error;
    if (!trace.open(options.trace, &error)) return refuse(error);
  }
  pc::MachineConfig config;
  try {
    config = machineConfig(options, program, trace);
  } catch (const std::exception& e) {
    return refuse(e.what());
  }
  // The pictures of --open on a drive of their own, removed again at the end.
  std::unique_ptr<OpenedPictures> opened;
  std::string title = program.name;
  if (!options.openFiles.empty()) {
    try {
      opened = std::make_unique<OpenedPictures>(options.openFiles, options.scanThreshold, config.drives);
    } catch (const std::exception& e) {
      return refuse(e.what());
    }
    config.drives[opened->drive()] = opened->folder();
    std::cerr << program.name << ": " << opened->summary() << "\n";
    title += std::string(" - ") + opened->drive() + ": opened pictures";
  }
  std::unique_ptr<FrontEnd> window;
  if (!options.headless) {
    try {
      window = openWindow(options, title.c_str());
    } catch (const std::exception& e) {
      return refuse(std::string("cannot open a window: ") + e.what() + " (--headless runs without one)");
    }
  }

  RunHost host(options, trace, window.get(), player);
  pc::Machine machine(config, &host);
  if (options.diskFreeBytes) machine.dos().setFreeDiskBytes(options.diskFreeBytes);
  if (!options.script.empty() || options.headless)
    player.emplace(std::move(script), trace, [&machine] { machine.scanner().pressButton(); });
  uint64_t watchdogUs = static_cast<uint64_t>(options.watchdogSeconds) * 1000000u;
  int watchdogSeconds = options.watchdogSeconds;
  machine.clock().setWatchdog(watchdogUs, [watchdogSeconds] {
    throw HostStop{4, "the program read no input for " + std::to_string(watchdogSeconds) + " s of machine time"};
  });

  int code = 0;
  std::optional<HostStop> stopped;
  bool closed = false;
  try {
    program.entry(machine);
    trace.event("exit", "0");
  } catch (const pc::ProgramExit& e) {
    code = e.code;
  } catch (const HostStop& s) {
    stopped = s;
  } catch (const WindowClosed&) {
    closed = true;
    trace.event("closed", "");
  }
  std::fflush(stdout);
  trace.flush();

  if (stopped) {
    std::cerr << program.name << ": " << stopped->reason << "\n";
    trace.event("stopped", stopped->reason);
  }
  bool failed = false;
  if (player) {
    failed = player->failures() > 0;
    if (!stopped && !closed && !host.scriptEnded()) {
      if (auto line = player->pendingLine())
        std::cerr << program.name << ": script:" << *line << ": the program ended before this line\n";
      if (player->expectationPending()) failed = true;
    }
  }
  // Without a script (or when the program ended before the script did) the picture
  // is the last graphics screen, since the program may have left graphics mode.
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
  if (window && !player && program.holdLastFrame && !closed && !window->closeRequested())
    window->holdLastFrame(machine);
  if (stopped) return stopped->code;
  if (failed) return 3;
  return code;
}

}  // namespace host
