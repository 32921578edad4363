#include "files/safe_save.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "display/near_data.h"
#include "pc/dos_errors.h"
#include "pc/dos_stream.h"
#include "ui/editor.h"
#include "ui/status_line.h"

namespace tess {
namespace {

constexpr int temporaryNameTries = 100;

bool exists(pc::Machine& m, const std::string& name) { return pc::DosStream::open(m, name, "rb") != nullptr; }

// "X:" when the name has a drive prefix, so that the temporary file is made on the
// same drive (and so in the same folder: DOS names here carry no path).
std::string drivePrefix(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' ? std::string(name.substr(0, 2)) : std::string();
}

// The first free temporary name beside the file, other than `inUse` (this save's own).
// When every one is taken (saves that never ended, the program killed each time, leave
// theirs behind), the oldest of them gives way: the file a save replaces never depends
// on one (pc::DosFiles::rename keeps its name whole throughout), and a save must not
// fail for good because of them.
std::string freeTemporaryName(pc::Machine& m, std::string_view beside, const std::string& inUse = {}) {
  const std::string prefix = drivePrefix(beside);
  for (int i = 0; i < temporaryNameTries; ++i) {
    char base[24];  // room for any int, as the compiler cannot always see the bound
    std::snprintf(base, sizeof base, "~SAVE%03d.TMP", i);
    std::string candidate = prefix + base;
    if (candidate != inUse && !exists(m, candidate)) return candidate;
  }
  constexpr uint16_t normalFiles = 0;
  std::optional<pc::DosFindRecord> oldest;
  for (auto found = pc::findFirst(m, prefix + "~SAVE???.TMP", normalFiles); found; found = pc::findNext(m)) {
    if (prefix + found->name == inUse) continue;
    if (!oldest || std::make_pair(found->date, found->time) < std::make_pair(oldest->date, oldest->time))
      oldest = found;
  }
  if (oldest && pc::remove(m, prefix + oldest->name)) return prefix + oldest->name;
  return {};
}

// DOS 59h: the code of the last DOS call that failed.
uint16_t lastDosError(pc::Machine& machine) {
  pc::Registers r;
  r.setAh(0x59);
  r.bx = 0;
  machine.interrupt(0x21, r);
  return r.ax;
}

}  // namespace

void startWrite(pc::Machine& machine) {
  // DOS 5D0Ah with a parameter list of zeros: no error, until a call fails.
  constexpr uint16_t listBytes = 22;
  machine.memory().fill(pc::Memory::linear(nearData::segment, nearData::errorList), 0, listBytes);
  pc::Registers r;
  r.ax = 0x5D0A;
  r.ds = nearData::segment;
  r.dx = nearData::errorList;
  machine.interrupt(0x21, r);
}

int16_t writeFailureMessage(pc::Machine& machine) {
  return lastDosError(machine) == 0 ? saveDiskFull : saveWriteError;
}

void reportSaveFailure(Editor& ed, int16_t message) {
  showStatusMessage(ed, message);
  beep(ed);
  waitForClick(ed);
}

int16_t runImageWriter(Editor& ed, pc::DosStream& out, const std::function<bool(ByteSink&)>& encode) {
  startWrite(ed.pc);
  StreamSink sink(out);
  if (encode(sink)) return 0;
  const int16_t message = writeFailureMessage(ed.pc);
  showStatusMessage(ed, message);
  out.close();
  beep(ed);
  waitForClick(ed);
  return -1;
}

SafeSave::SafeSave(pc::Machine& machine, std::string_view name) : machine_(machine), name_(name) {
  // The file to be replaced must be one the program could have written itself.
  if (auto probe = pc::DosStream::open(machine_, name_, "r+b")) {
    probe->close();
  } else if (lastDosError(machine_) != pc::dosError::fileNotFound) {
    return;
  }
  temporary_ = freeTemporaryName(machine_, name_);
  if (temporary_.empty()) return;
  stream_ = pc::DosStream::open(machine_, temporary_, "wb");
  if (!stream_) temporary_.clear();
}

SafeSave::~SafeSave() { abandon(); }

void SafeSave::abandon() {
  if (!stream_) return;
  stream_->close();
  stream_.reset();
  pc::remove(machine_, temporary_);
}

int16_t SafeSave::commit() {
  if (!stream_) return saveCannotOpen;
  startWrite(machine_);
  const bool closed = stream_->close();
  const int16_t closeMessage = writeFailureMessage(machine_);
  stream_.reset();
  auto drop = [this](int16_t message) {
    pc::remove(machine_, temporary_);
    return message;
  };
  if (!closed) return drop(closeMessage);

  // DOS rename never replaces a file. The old one steps aside under a second
  // temporary name first, so that at every moment one complete file is on the disk.
  std::string aside;
  if (exists(machine_, name_)) {
    aside = freeTemporaryName(machine_, name_, temporary_);
    if (aside.empty() || !pc::rename(machine_, name_, aside)) return drop(saveWriteError);
  }
  if (!pc::rename(machine_, temporary_, name_)) {
    if (!aside.empty()) pc::rename(machine_, aside, name_);
    return drop(saveWriteError);
  }
  if (!aside.empty()) pc::remove(machine_, aside);
  return 0;
}

int16_t saveSafely(Editor& ed, std::string_view name, const std::function<int16_t(pc::DosStream&)>& writer) {
  SafeSave save(ed.pc, name);
  if (!save.opened()) {
    reportSaveFailure(ed, saveCannotOpen);
    return -1;
  }
  if (writer(save.stream()) != 0) return -1;
  if (const int16_t message = save.commit(); message != 0) {
    reportSaveFailure(ed, message);
    return -1;
  }
  return 0;
}

}  // namespace tess
