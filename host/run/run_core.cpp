#include "host/run/run_core.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "formats/png/png_writer.h"
#include "host/printer/printer_sinks.h"
#include "host/run/script_player.h"
#include "host/run/trace.h"
#include "pc/frame.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/parallel.h"
#include "pc/video.h"
#include "sys/console.h"
#include "sys/files.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// Polls answered after the script ended and Ctrl-X was given, before the run is
// stopped as one that does not end.
constexpr long pollsAfterScript = 100000;
constexpr long ctrlXRepeatPolls = 1000;
constexpr uint8_t ctrlX = 24;
constexpr uint8_t scanCodeX = 0x2D;

sys::Result<Script> loadScript(const fs::path& file) {
  std::error_code ec;
  if (fs::is_directory(file, ec))
    return sys::fail("cannot read script " + file.string() + ": it is a folder");
  const sys::Result<std::string> text = sys::readWholeFile(file);
  if (!text)
    return sys::fail("cannot read script " + file.string() + ": " + std::generic_category().message(errno));
  return parseScript(*text, file.string());
}

}  // namespace

sys::Status prepareRunFiles(const Options& options, Script& script, Trace& trace) {
  if (!options.script.empty()) {
    sys::Result<Script> loaded = loadScript(options.script);
    if (!loaded) return loaded.failure();
    script = std::move(*loaded);
  }
  if (options.trace.empty()) return {};
  return trace.open(options.trace);
}

sys::Result<pc::MachineConfig> machineConfig(const Options& o, const ProgramSpec& program, Trace& trace,
                                             const MachineSetting& setting) {
  pc::MachineConfig config;
  config.adapter = o.adapter;
  config.mouseInstalled = o.mouse;
  config.freeMemoryKb = o.memoryKb;
  config.drives = o.drives;
  if (!config.drives.count('C')) config.drives['C'] = setting.driveC;
  config.startDrive = 'C';
  config.dataDir = o.dataDir.empty() ? setting.dataDir : o.dataDir;
  config.commandLine = o.commandLine;
  config.clockMode = setting.clockMode;
  config.scannerInstalled = program.editorOptions && o.scanner;
  config.scanLinesPerSecond = o.scanSpeed;
  if (!program.editorOptions) return config;
  for (int i = 0; i < 2; ++i) {
    sys::Result<std::shared_ptr<pc::PrinterSink>> sink =
        makePrinterSink(o.lpt[i], o.paper,
                        [&trace](std::string_view kind, std::string_view text) { trace.event(kind, text); });
    if (!sink) return sink.failure("--lpt" + std::to_string(i + 1) + ": ");
    config.lpt[i] = std::move(*sink);
  }
  if (config.scannerInstalled) {
    // The card and the head of the scanner model that the editor's argument names.
    const ScannerFit fit = scannerFor(o.commandLine);
    config.scannerCard = fit.card;
    sys::Result<std::shared_ptr<pc::ScanSource>> source = setting.scanSource(fit);
    if (!source) return source.failure("--scan-source: ");
    config.scanSource = std::move(*source);
  }
  return config;
}

void armWatchdog(pc::Machine& machine, int seconds) {
  machine.clock().setWatchdog(static_cast<uint64_t>(seconds) * 1000000u, [seconds] {
    throw HostStop{4, "the program read no input for " + std::to_string(seconds) + " s of machine time"};
  });
}

void ScriptedHost::trace(std::string_view kind, std::string_view text) { trace_.event(kind, text); }

void ScriptedHost::consoleOutput(uint8_t ch) {
  if (ch == 7) {
    trace_.event("bell", "");
    ringBell();
    return;
  }
  std::fputc(ch, stdout);
  lineOpen_ = ch != '\n';
  trace_.console(ch);
}

void ScriptedHost::endConsoleLine() {
  if (lineOpen_) std::fputc('\n', stdout);
  lineOpen_ = false;
}

void ScriptedHost::writeScreenshot(const pc::Frame& frame) {
  if (const sys::Status written = formats::writePng1(options_.screenshot, frame); !written) {
    sys::printErr("tessaron: " + written.error() + "\n");
    outputFailed_ = true;
  }
}

void ScriptedHost::playScript(pc::Machine& machine) {
  if (!player_) return;
  if (!ended_) {
    if (player_->poll(machine)) return;
    endScript(machine);
    return;
  }
  // A key the program takes for something else (a scan stopped by any key) must not
  // leave it running: Ctrl-X is given again whenever the type-ahead is empty.
  if (++pollsSinceEnd_ % ctrlXRepeatPolls == 0 && !machine.keyboard().available()) giveCtrlX(machine);
  if (pollsSinceEnd_ > pollsAfterScript)
    throw HostStop{4, "the program did not end after the script (Ctrl-X given " +
                          std::to_string(pollsAfterScript) + " polls ago)"};
}

void ScriptedHost::endScript(pc::Machine& machine) {
  ended_ = true;
  scriptEnding(machine);
  if (!options_.screenshot.empty()) {
    pc::Frame frame;
    machine.video().render(frame);
    writeScreenshot(frame);
  }
  giveCtrlX(machine);
}

void ScriptedHost::giveCtrlX(pc::Machine& machine) { machine.keyboard().push(ctrlX, scanCodeX); }

ProgramEnd runEntry(const ProgramSpec& program, pc::Machine& machine, Trace& trace) {
  ProgramEnd end;
  try {
    program.entry(machine);
    trace.event("exit", "0");
  } catch (const pc::ProgramExit& e) {
    end.code = e.code;
  } catch (const HostStop& s) {
    end.stopped = s;
  }
  return end;
}

int finishRun(const ProgramSpec& program, const Options& options, pc::Machine& machine,
              pc::MachineConfig& config, ScriptedHost& host, const std::optional<ScriptPlayer>& player,
              Trace& trace, const ProgramEnd& end) {
  trace.flush();
  if (end.stopped) {
    sys::printErr(std::string(program.name) + ": " + end.stopped->reason + "\n");
    trace.event("stopped", end.stopped->reason);
  }
  bool failed = false;
  if (player) {
    failed = player->failures() > 0;
    if (!end.stopped && !end.closed && !host.scriptEnded()) {
      if (auto line = player->pendingLine())
        sys::printErr(std::string(program.name) + ": " + player->name() + ":" + std::to_string(*line) +
                 ": the program ended before this line\n");
      if (player->expectationPending()) failed = true;
    }
  }
  // Without a script (or when the program ended before the script did) the picture
  // is the last graphics screen, since the program may have left graphics mode.
  if (!options.screenshot.empty() && !end.stopped && !host.scriptEnded())
    host.writeScreenshot(machine.video().lastGraphicsFrame());
  failed = failed || host.outputFailed();
  machine.parallel().flush();
  for (auto& sink : config.lpt) {
    if (!sink) continue;
    if (const sys::Status finished = sink->finish(); !finished) {
      sys::printErr(std::string(program.name) + ": printer: " + finished.error() + "\n");
      failed = true;
    }
  }
  if (end.stopped) return end.stopped->code;
  return failed ? 3 : end.code;
}

}  // namespace host
