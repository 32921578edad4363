#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/host_integration.h"
#include "sys/result.h"

namespace pc {
class Machine;
}

namespace host {

// Recovery copies of the program's page: when a run ends (or, once a minute, while the
// program rests after changes) and the page holds work that is in no file, a TIFF copy
// of it goes into the recovery folder, written beside and renamed into place. Each run
// keeps one copy, named by the local date and time of its start (DDHHMMSS.TIF, a DOS
// name, so that the editor's Retrieve File reads it through a mapped drive). The name
// is taken when the copy is first written, and only while it is free: when another
// copy holds it (a run started in the same second, a copy from a month before), the
// next second's name. The newest copies are kept, the older ones removed. Only a page
// the program has shown (it came to rest past its start-up checks) is copied.
class Recovery {
 public:
  static constexpr int copiesKept = 10;
  static constexpr uint64_t periodUs = 60'000'000;
  // The seconds after the start whose names a copy may take.
  static constexpr int namesTried = 100;

  // $XDG_STATE_HOME/tessaron/recovery, by default ~/.local/state/tessaron/recovery.
  static std::filesystem::path defaultFolder();

  // Prepares the run's names; makes nothing yet.
  explicit Recovery(std::filesystem::path folder);
  ~Recovery();
  Recovery(const Recovery&) = delete;
  Recovery& operator=(const Recovery&) = delete;

  // About copies that earlier runs left and no start has told of yet: one line each
  // for standard error and for the window's title. Told once. Temporary files of runs
  // killed while writing are removed first.
  struct Notice {
    std::string line;
    std::string title;
    std::filesystem::path copy;  // the newest copy
  };
  // The shell command that opens `copy` in the editor, started as `program` (argv[0]),
  // ready to paste: `tessaron --open '/path/with space/01020304.TIF'`.
  static std::string openCommand(const std::string& program, const std::filesystem::path& copy);
  std::optional<Notice> newCopiesNotice();

  // From the machine: every mouse read, and the program's use of the service.
  void polled() { ++polls_; }
  void pageEvent(pc::Machine& machine, pc::HostIntegration::Event event);

  // The run has ended: writes the copy if the page holds unsaved work and returns the
  // line for standard error (where it went, or why it could not be written).
  std::optional<std::string> finish(pc::Machine& machine);

  // For a signal handler that ends the process at once: the copy, with
  // async-signal-safe calls only, from what the last rest left. Does nothing when no
  // run is armed.
  static void writeFromSignal();

  const std::filesystem::path& folder() const { return folder_; }
  // The copy's file: the name the run took, or, before it took one, its first choice.
  std::filesystem::path copyPath() const { return folder_ / name_; }

  // What a copy needs, made beforehand (opaque).
  struct Armed;

 private:
  void arm(pc::Machine& machine);
  void takeScreen(pc::Machine& machine);
  // Writes the composed picture.
  sys::Status write();
  void prune();

  std::filesystem::path folder_;
  std::vector<std::string> names_;
  std::string name_;
  std::unique_ptr<Armed> armed_;
  uint64_t polls_ = 0;
  uint64_t lastRestPoll_ = 0;
  uint64_t lastScreenUs_ = 0;
  uint64_t lastCopyUs_ = 0;
  std::optional<uint64_t> lastCopyChecksum_;
};

}  // namespace host
