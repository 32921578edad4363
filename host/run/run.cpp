#include "host/run/run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "host/modules/modules.h"
#include "host/recovery/recovery.h"
#include "host/run/end_signals.h"
#include "host/run/open_pictures.h"
#include "host/run/options.h"
#include "host/run/run_core.h"
#include "host/run/script.h"
#include "host/run/script_player.h"
#include "host/run/trace.h"
#include "host/scan/scan_sources.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/parallel.h"
#include "pc/scanner_card.h"
#include "pc/video.h"
#include "sys/console.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// After the window was closed the program has this many polls, and at most this long,
// to end on the Ctrl-X it was given (a loop that reads only the mouse's motion never
// sees it); then the run is ended without it.
constexpr long pollsAfterClose = 1000;
constexpr auto closeGrace = std::chrono::milliseconds(250);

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
class RunHost : public ScriptedHost {
 public:
  RunHost(const Options& options, const ProgramSpec& program, const pc::MachineConfig& config, Trace& trace,
          FrontEnd* window, std::optional<ScriptPlayer>& player, Recovery* recovery)
      : ScriptedHost(options, trace, player),
        program_(program),
        cwdFolder_(config.drives.at(config.startDrive)),
        dataDir_(config.dataDir),
        window_(window),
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
    playScript(machine);
  }

  void pageEvent(pc::Machine& machine, pc::HostIntegration::Event event) override {
    if (recovery_) recovery_->pageEvent(machine, event);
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
    sys::printErr(std::string(program_.name) + ": no " + missingDataFile_ + " in " + folders +
             "; --data-dir DIR names the folder that holds it\n");
  }

 private:
  void ringBell() override {
    if (window_) window_->bell();
  }

  // A signal ends the run as closing the window does; headless, as the end of the
  // script does.
  void endOnSignal(pc::Machine& machine, int sig) {
    signalled_ = true;
    trace_.event("signal", EndSignals::name(sig));
    if (window_)
      window_->requestClose(machine);
    else if (player_ && !scriptEnded())
      endScript(machine);
    else
      giveCtrlX(machine);
  }

  const ProgramSpec& program_;
  fs::path cwdFolder_;
  fs::path dataDir_;
  std::string missingDataFile_;
  FrontEnd* window_;
  Recovery* recovery_;
  bool signalled_ = false;
  long pollsSinceSignal_ = 0;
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

// The native front ends' part of the machine: C: is the current folder, the clock is
// the wall clock in the window and virtual steps headless.
sys::Result<MachineSetting> nativeSetting(const Options& o) {
  MachineSetting setting;
  if (!o.drives.count('C')) {
    std::error_code ec;
    setting.driveC = fs::current_path(ec);
    if (ec) return sys::fail("cannot find the current folder: " + ec.message());
  }
  if (o.dataDir.empty()) setting.dataDir = defaultDataDir();
  setting.clockMode = o.headless ? pc::Clock::Mode::virtualSteps : pc::Clock::Mode::wallClock;
  setting.scanSource = [&o](const ScannerFit& fit) {
    return makeScanSource(o.scanSource, o.scanThreshold, fit.headPixels);
  };
  return setting;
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
    sys::printErr(std::string(program.name) + ": " + message + "\n");
    return 2;
  };

  // The whole script is read and checked before anything runs. A headless run
  // without one behaves as an empty script: it ends as Ctrl-X ends it.
  std::optional<ScriptPlayer> player;
  Trace trace;
  Script script;
  if (const sys::Status prepared = prepareRunFiles(options, script, trace); !prepared)
    return refuse(prepared.error());
  const sys::Result<MachineSetting> setting = nativeSetting(options);
  if (!setting) return refuse(setting.error());
  sys::Result<pc::MachineConfig> configured = machineConfig(options, program, trace, *setting);
  if (!configured) return refuse(configured.error());
  pc::MachineConfig config = std::move(*configured);
  // The pictures of --open on a drive of their own, removed again at the end.
  std::unique_ptr<OpenedPictures> opened;
  std::string title = program.name;
  if (!options.openFiles.empty()) {
    sys::Result<std::unique_ptr<OpenedPictures>> made =
        OpenedPictures::open(options.openFiles, options.scanThreshold, config.drives,
                             OpenCleaning{options.openDeskew, options.openDespeckle, options.openStitch});
    if (!made) return refuse(made.error());
    opened = std::move(*made);
    config.drives[opened->drive()] = opened->folder();
    sys::printErr(std::string(program.name) + ": " + opened->summary() + "\n");
    title += std::string(" - ") + opened->drive() + ": opened pictures";
  }
  std::unique_ptr<FrontEnd> window;
  if (!options.headless) {
    if (auto why = noDisplay()) return refuse("no display to open a window on (" + *why + "); --headless runs without one");
    sys::Result<std::unique_ptr<FrontEnd>> made = openWindow(options, title.c_str());
    if (!made) return refuse("cannot open a window: " + made.error() + " (--headless runs without one)");
    window = std::move(*made);
    if (program.editorOptions)
      window->setFileOpener([&opened, &options](pc::Machine& m, const std::vector<std::string>& files) {
        return openWhileRunning(opened, m, files, options.scanThreshold);
      });
  }
  std::optional<Recovery> recovery;
  if (program.editorOptions && options.recovery) {
    recovery.emplace(Recovery::defaultFolder());
    if (auto notice = recovery->newCopiesNotice()) {
      sys::printErr(std::string(program.name) + ": " + notice->line + "\n    " +
               Recovery::openCommand(argc > 0 ? argv[0] : program.name, notice->copy) + "\n");
      if (window) window->showNotice(notice->title, 8);
    }
  }

  RunHost host(options, program, config, trace, window.get(), player, recovery ? &*recovery : nullptr);
  pc::Machine machine(config, &host);
  // Only the end's screenshot and the window's last frame ask for the graphics screen
  // the program left.
  if (!window && options.screenshot.empty()) machine.video().keepLastGraphicsFrame(false);
  // After the machine, so that the handlers are gone before it is.
  EndSignals signals;
  if (options.diskFreeBytes) machine.dos().setFreeDiskBytes(options.diskFreeBytes);
  if (!options.script.empty() || options.headless) {
    player.emplace(std::move(script), trace, [&machine] { machine.scanner().pressButton(); });
    player->setListGlyphs(program.listGlyphs);
  }
  armWatchdog(machine, options.watchdogSeconds);

  ProgramEnd end;
  try {
    end = runEntry(program, machine, trace);
  } catch (const WindowClosed&) {
    end.closed = true;
    trace.event("closed", "");
  } catch (const EndedBySignal&) {
    end.closed = true;
    trace.event("closed", "signal");
  }
  if (recovery) {
    if (auto line = recovery->finish(machine)) sys::printErr(std::string(program.name) + ": " + *line + "\n");
  }
  host.endConsoleLine();
  std::fflush(stdout);
  host.noteMissingDataFile();
  const int status = finishRun(program, options, machine, config, host, player, trace, end);
  if (window && !player && program.holdLastFrame && !end.closed && !window->closeRequested())
    window->holdLastFrame(machine);
  return status;
}

}  // namespace host
