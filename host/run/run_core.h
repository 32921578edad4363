#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/run/options.h"
#include "host/run/run.h"
#include "host/run/script.h"
#include "host/scan/scan_sources.h"
#include "pc/clock.h"
#include "pc/config.h"
#include "pc/host_link.h"
#include "sys/result.h"

namespace pc {
struct Frame;
}

namespace host {

class ScriptPlayer;
class Trace;

// What the runs of every front end share (the window and headless runner, the
// browser page): the machine's configuration from the host options, the script
// played at the polls and the program's end after it, and the end of the run.

// Ends a run from the host side: the watchdog, a program that does not end.
struct HostStop {
  int code;
  std::string reason;
};

// Before anything runs: the --script file read whole and checked, the --trace file
// made. The reason names the file, or is "FILE:LINE: reason".
sys::Status prepareRunFiles(const Options& options, Script& script, Trace& trace);

// What the front end decides of the machine.
struct MachineSetting {
  std::filesystem::path driveC;   // C: when no --drive maps it
  std::filesystem::path dataDir;  // the program files when --data-dir names none
  pc::Clock::Mode clockMode = pc::Clock::Mode::virtualSteps;
  // The document under the scanner that the editor's argument names.
  std::function<sys::Result<std::shared_ptr<pc::ScanSource>>(const ScannerFit&)> scanSource;
};

// The machine's configuration from the options, or why a printer sink or the scan
// source cannot be made.
sys::Result<pc::MachineConfig> machineConfig(const Options& options, const ProgramSpec& program, Trace& trace,
                                             const MachineSetting& setting);

// The program reading no input for this long in machine time ends the run (status 4).
void armWatchdog(pc::Machine& machine, int seconds);

// The machine's outside world that the front ends share: the script, the console,
// the pictures asked for. A front end's mousePolled does its own part of the poll,
// then playScript.
class ScriptedHost : public pc::HostLink {
 public:
  ScriptedHost(const Options& options, Trace& trace, std::optional<ScriptPlayer>& player)
      : options_(options), trace_(trace), player_(player) {}

  void trace(std::string_view kind, std::string_view text) override;
  void consoleOutput(uint8_t ch) override;

  // The program's messages end without a line end; the shell's prompt must not
  // follow on the same line.
  void endConsoleLine();
  bool scriptEnded() const { return ended_; }
  bool outputFailed() const { return outputFailed_; }
  void writeScreenshot(const pc::Frame& frame);

 protected:
  // The next line of the script; after its end, Ctrl-X again whenever the program
  // has taken the last one, and a stop when it still runs long after.
  void playScript(pc::Machine& machine);
  // As the end of the script: the picture, then Ctrl-X.
  void endScript(pc::Machine& machine);
  void giveCtrlX(pc::Machine& machine);

  virtual void ringBell() = 0;
  // The script has ended; its picture is taken next.
  virtual void scriptEnding(pc::Machine&) {}

  const Options& options_;
  Trace& trace_;
  std::optional<ScriptPlayer>& player_;

 private:
  bool ended_ = false;
  bool lineOpen_ = false;
  bool outputFailed_ = false;
  long pollsSinceEnd_ = 0;
};

// How the program's entry came back.
struct ProgramEnd {
  int code = 0;
  std::optional<HostStop> stopped;
  // The front end ended the run without the program.
  bool closed = false;
};

// Runs the program: its exit code, or the host stop that ended it; the trace's last
// line says which.
ProgramEnd runEntry(const ProgramSpec& program, pc::Machine& machine, Trace& trace);

// After the program ended: a stop said, the script's unplayed line, the last
// graphics screen when the script took no picture, the printers' streams finished.
// The exit status of the run.
int finishRun(const ProgramSpec& program, const Options& options, pc::Machine& machine,
              pc::MachineConfig& config, ScriptedHost& host, const std::optional<ScriptPlayer>& player,
              Trace& trace, const ProgramEnd& end);

}  // namespace host
