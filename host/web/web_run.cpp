#include "host/web/web_run.h"

#include <emscripten.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "host/run/options.h"
#include "host/run/run_core.h"
#include "host/run/script.h"
#include "host/run/script_player.h"
#include "host/run/trace.h"
#include "host/scan/scan_sources.h"
#include "host/web/web_page.h"
#include "host/web/web_scan_source.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/parallel.h"
#include "pc/scanner_card.h"

// clang-format off
EM_JS(void, web_script_ended, (), { Module.page.scriptEnded(); });
EM_JS(void, web_program_ended, (int code, const char* reason), {
  Module.page.programEnded(code, UTF8ToString(reason));
});
// clang-format on

namespace host::web {
namespace {

// The running program's document under the scanner, for the page's preview.
WebScanSource* previewSource = nullptr;

class WebHost : public ScriptedHost {
 public:
  WebHost(const Options& options, Trace& trace, WebPage& page, std::optional<ScriptPlayer>& player)
      : ScriptedHost(options, trace, player), page_(page) {}

  void mousePolled(pc::Machine& machine) override {
    machine.clock().feedWatchdog();
    // A printer that ends its page after a pause in the data sees the pause here.
    machine.parallel().idle();
    page_.poll(machine, !player_.has_value());
    playScript(machine);
  }

  void trace(std::string_view kind, std::string_view text) override {
    ScriptedHost::trace(kind, text);
    page_.traceEvent(kind, text);
  }

 private:
  void ringBell() override { page_.bell(); }
  void scriptEnding(pc::Machine& machine) override {
    page_.presentNow(machine);
    web_script_ended();
  }

  WebPage& page_;
};

// The page's part of the machine: C: and the font files where the page's script puts
// them, the scanner's document from the page.
MachineSetting webSetting(const Options& o, std::shared_ptr<WebScanSource>& scanSource) {
  MachineSetting setting;
  setting.driveC = driveCFolder;
  setting.dataDir = dataFolder;
  // A script runs on the virtual clock, as headless, so that its screens are the same.
  setting.clockMode = o.script.empty() ? pc::Clock::Mode::wallClock : pc::Clock::Mode::virtualSteps;
  setting.scanSource = [&o,
                        &scanSource](const ScannerFit& fit) -> sys::Result<std::shared_ptr<pc::ScanSource>> {
    scanSource = std::make_shared<WebScanSource>(fit.headPixels, o.scanThreshold);
    // The page leaves the picture the user picked before the start in its place.
    if (!o.scanSource.empty())
      if (const sys::Status used = scanSource->usePicture(o.scanSource); !used) return used.failure();
    return std::shared_ptr<pc::ScanSource>(scanSource);
  };
  return setting;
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

  // The page has no files of the user's to convert; it takes a picture under the scanner.
  if (!options.openFiles.empty())
    return refuse("--open is not available in the browser; a picture goes under the scanner from the page instead");

  std::optional<ScriptPlayer> player;
  Trace trace;
  Script script;
  if (const sys::Status prepared = prepareRunFiles(options, script, trace); !prepared)
    return refuse(prepared.error());
  std::shared_ptr<WebScanSource> scanSource;
  sys::Result<pc::MachineConfig> configured =
      machineConfig(options, program, trace, webSetting(options, scanSource));
  if (!configured) return refuse(configured.error());
  pc::MachineConfig config = std::move(*configured);

  WebPage page(options);
  page.setPictureHandler([&scanSource](const PictureChoice& choice) {
    if (!scanSource) return;
    sys::Status used;
    if (!choice.picture)
      scanSource->useSample();
    else if (choice.threshold == PictureChoice::Threshold::run)
      used = scanSource->usePicture(pictureFile);
    else
      used = scanSource->usePicture(pictureFile, choice.threshold == PictureChoice::Threshold::value
                                                     ? std::optional<int>(choice.value)
                                                     : std::nullopt);
    if (!used) std::cerr << "scanner: " << used.error() << "\n";
  });
  previewSource = scanSource.get();
  WebHost host(options, trace, page, player);
  pc::Machine machine(config, &host);
  if (options.diskFreeBytes) machine.dos().setFreeDiskBytes(options.diskFreeBytes);
  if (!options.script.empty())
    player.emplace(std::move(script), trace, [&machine] { machine.scanner().pressButton(); });
  armWatchdog(machine, options.watchdogSeconds);

  const ProgramEnd end = runEntry(program, machine, trace);
  previewSource = nullptr;
  const int status = finishRun(program, options, machine, config, host, player, trace, end);
  trace.flush();
  // A program that ended before its script leaves its last picture, as the native
  // screenshot of such a run does; a script's own end left its picture already.
  if (!player || program.holdLastFrame || !host.scriptEnded()) page.holdLastFrame(machine);
  return ended(status, end.stopped ? end.stopped->reason : "");
}

}  // namespace host::web

// The page's preview of the picture it left under the scanner: the head's lines at the
// threshold (negative: Otsu's) into /scan/preview.pbm; gives the threshold taken, or -1
// when there is no scanner or the picture cannot be read.
extern "C" EMSCRIPTEN_KEEPALIVE int web_scan_preview(int threshold) {
  using host::web::previewSource;
  if (!previewSource) return -1;
  const sys::Result<int> taken = previewSource->preview(
      host::web::pictureFile, threshold < 0 ? std::nullopt : std::optional<int>(threshold), "/scan/preview.pbm");
  if (!taken) {
    std::cerr << "scanner: " << taken.error() << "\n";
    return -1;
  }
  return *taken;
}

// The run's own threshold (--scan-threshold), -1 for Otsu's or when there is no scanner.
extern "C" EMSCRIPTEN_KEEPALIVE int web_scan_threshold() {
  using host::web::previewSource;
  if (!previewSource || !previewSource->runThreshold()) return -1;
  return *previewSource->runThreshold();
}
