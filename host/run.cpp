#include "host/run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "host/end_signals.h"
#include "host/modules.h"
#include "host/open_pictures.h"
#include "host/options.h"
#include "host/png1.h"
#include "host/printer_sinks.h"
#include "host/recovery.h"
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
// After the window was closed the program has this many polls, and at most this long,
// to end on the Ctrl-X it was given (a loop that reads only the mouse's motion never
// sees it); then the run is ended without it.
constexpr long pollsAfterClose = 1000;
constexpr auto closeGrace = std::chrono::milliseconds(250);
constexpr uint8_t ctrlX = 24;
constexpr uint8_t scanCodeX = 0x2D;

// Ends a run from the host side: the watchdog, a program that does not end.
struct HostStop {
  int code;
  std::string reason;
};

// Ends the run from inside a poll when the window closed; not an error.
struct WindowClosed {};
// The same after a signal asked the run to end.
struct EndedBySignal {};

fs::path defaultDataDir() {
  std::error_code ec;
  for (const fs::path& folder : dataFolderCandidates())
    if (fs::is_directory(folder, ec)) return folder;
  return {};
}

bool endsWith(std::string_view text, std::string_view end) {
  if (end.empty() || text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i) {
    char a = text[text.size() - end.size() + i], b = end[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

// The machine's outside world during a run.
class RunHost : public pc::HostLink {
 public:
  RunHost(const Options& options, const ProgramSpec& program, const pc::MachineConfig& config, Trace& trace,
          FrontEnd* window, std::optional<ScriptPlayer>& player, Recovery* recovery)
      : options_(options),
        program_(program),
        cwdFolder_(config.drives.at(config.startDrive)),
        dataDir_(config.dataDir),
        trace_(trace),
        window_(window),
        player_(player),
        recovery_(recovery) {}

  void mousePolled(pc::Machine& machine) override {
    machine.clock().feedWatchdog();
    if (recovery_) recovery_->polled();
    if (const int sig = EndSignals::received(); sig != 0 && !signalled_) endOnSignal(machine, sig);
    if (signalled_ && ++pollsSinceSignal_ > pollsAfterClose) throw EndedBySignal{};
    // A printer that ends its page after a pause in the data (a dot-matrix job sends
    // no form feed) sees the pause here.
    machine.parallel().idle();
    if (window_) {
      window_->poll(machine, !player_.has_value());
      if (window_->closeRequested()) {
        const auto now = std::chrono::steady_clock::now();
        if (!closedAt_) closedAt_ = now;
        if (++pollsSinceClose_ > pollsAfterClose || now - *closedAt_ > closeGrace) throw WindowClosed{};
      }
    }
    if (!player_) return;
    if (!ended_) {
      if (player_->poll(machine)) return;
      endScript(machine);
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

  void pageEvent(pc::Machine& machine, pc::HostIntegration::Event event) override {
    if (recovery_) recovery_->pageEvent(machine, event);
  }

  void consoleOutput(uint8_t ch) override {
    if (ch == 7) {
      trace_.event("bell", "");
      if (window_) window_->bell();
      return;
    }
    std::fputc(ch, stdout);
    lineOpen_ = ch != '\n';
    trace_.console(ch);
  }

  // The program's messages end without a line end; the shell's prompt must not
  // follow on the same line.
  void endConsoleLine() {
    if (lineOpen_) std::fputc('\n', stdout);
    lineOpen_ = false;
  }

  void readNotFound(std::string_view name) override {
    if (missingDataFile_.empty() && endsWith(name, program_.dataFileEnding)) missingDataFile_ = name;
  }

  // Said once, after the program's own message.
  void noteMissingDataFile() const {
    if (missingDataFile_.empty()) return;
    // The DOS looked in the current folder and the data folder; without a data
    // folder every place one was looked for is named.
    std::vector<fs::path> looked{cwdFolder_};
    for (const fs::path& f : dataDir_.empty() ? dataFolderCandidates() : std::vector<fs::path>{dataDir_})
      if (std::find(looked.begin(), looked.end(), f) == looked.end()) looked.push_back(f);
    std::string folders;
    for (size_t i = 0; i < looked.size(); ++i)
      folders += (i == 0 ? "" : i + 1 == looked.size() ? " or " : ", ") + looked[i].string();
    std::cerr << program_.name << ": no " << missingDataFile_ << " in " << folders
              << "; --data-dir DIR names the folder that holds it\n";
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
  // As the end of the script: the picture, then Ctrl-X.
  void endScript(pc::Machine& machine) {
    ended_ = true;
    takeFinalScreenshot(machine);
    machine.keyboard().push(ctrlX, scanCodeX);
  }

  // A signal ends the run as closing the window does; headless, as the end of the
  // script does.
  void endOnSignal(pc::Machine& machine, int sig) {
    signalled_ = true;
    trace_.event("signal", EndSignals::name(sig));
    if (window_)
      window_->requestClose(machine);
    else if (player_ && !ended_)
      endScript(machine);
    else
      machine.keyboard().push(ctrlX, scanCodeX);
  }

  void takeFinalScreenshot(pc::Machine& machine) {
    if (options_.screenshot.empty()) return;
    pc::Frame frame;
    machine.video().render(frame);
    writeScreenshot(frame);
  }

  const Options& options_;
  const ProgramSpec& program_;
  fs::path cwdFolder_;
  fs::path dataDir_;
  bool lineOpen_ = false;
  std::string missingDataFile_;
  Trace& trace_;
  FrontEnd* window_;
  std::optional<ScriptPlayer>& player_;
  Recovery* recovery_;
  bool ended_ = false;
  bool signalled_ = false;
  long pollsSinceSignal_ = 0;
  bool outputFailed_ = false;
  long pollsSinceEnd_ = 0;
  long pollsSinceClose_ = 0;
  std::optional<std::chrono::steady_clock::time_point> closedAt_;
};

// Why no window can be shown, when that is plain before SDL is asked: SDL would fall
// back to a driver that shows nothing (and print warnings of the drivers it tried).
std::optional<std::string> noDisplay() {
  auto value = [](const char* name) -> std::string {
    const char* v = std::getenv(name);
    return v ? v : "";
  };
  const std::string driver = value("SDL_VIDEODRIVER");
  if (driver == "offscreen" || driver == "dummy") return "SDL_VIDEODRIVER=" + driver + " shows no window";
  // A driver asked for by name (kmsdrm on a console, say) is SDL's to try.
  if (!driver.empty()) return std::nullopt;
  if (value("DISPLAY").empty() && value("WAYLAND_DISPLAY").empty()) return "DISPLAY and WAYLAND_DISPLAY are not set";
  return std::nullopt;
}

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

std::vector<fs::path> dataFolderCandidates() {
  std::vector<fs::path> folders;
  auto add = [&folders](fs::path folder) {
    folder = folder.lexically_normal();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  };
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // The programs and tests of a build use the fonts built beside them.
    const fs::path build = TESSARON_BUILD_DATA_DIR;
    const fs::path inBuild = exe.lexically_relative(build.parent_path());
    if (!inBuild.empty() && *inBuild.begin() != "..") add(build);
    // An installed program finds its data relative to itself, whatever the prefix.
    const fs::path installed = TESSARON_DATA_DIR;
    add(installed.is_absolute() ? installed : exe.parent_path() / installed);
  }
  // The XDG base directories; relative entries are to be ignored.
  auto env = [](const char* name) -> std::string {
    const char* v = std::getenv(name);
    return v ? v : "";
  };
  std::string home = env("XDG_DATA_HOME");
  if (home.empty() && !env("HOME").empty()) home = env("HOME") + "/.local/share";
  if (fs::path(home).is_absolute()) add(fs::path(home) / "tessaron");
  std::string dirs = env("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path dir = dirs.substr(start, end - start);
    if (dir.is_absolute()) add(dir / "tessaron");
    start = end + 1;
  }
  return folders;
}

std::string versionNumber(std::string_view text) {
  const size_t word = text.rfind("Version ");
  if (word != std::string_view::npos) text.remove_prefix(word + 8);
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  text.remove_prefix(begin);
  return std::string(text.substr(0, text.find(' ')));
}

int runProgram(int argc, char** argv, const ProgramSpec& program) {
  const std::string ownVersion = versionNumber(program.versionText);
  ParseResult parsed = parseOptions(argc, argv, program.name, program.summary, program.editorOptions,
                                    ownVersion.empty() ? nullptr : ownVersion.c_str());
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
    if (auto why = noDisplay()) return refuse("no display to open a window on (" + *why + "); --headless runs without one");
    try {
      window = openWindow(options, title.c_str());
    } catch (const std::exception& e) {
      return refuse(std::string("cannot open a window: ") + e.what() + " (--headless runs without one)");
    }
  }
  std::optional<Recovery> recovery;
  if (program.editorOptions && options.recovery) {
    recovery.emplace(Recovery::defaultFolder());
    if (auto notice = recovery->newCopiesNotice()) {
      std::cerr << program.name << ": " << notice->line << "\n";
      if (window) window->showNotice(notice->title, 8);
    }
  }

  RunHost host(options, program, config, trace, window.get(), player, recovery ? &*recovery : nullptr);
  pc::Machine machine(config, &host);
  // After the machine, so that the handlers are gone before it is.
  EndSignals signals;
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
  } catch (const EndedBySignal&) {
    closed = true;
    trace.event("closed", "signal");
  }
  if (recovery) {
    if (auto line = recovery->finish(machine)) std::cerr << program.name << ": " << *line << "\n";
  }
  host.endConsoleLine();
  std::fflush(stdout);
  host.noteMissingDataFile();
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
  machine.parallel().flush();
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
