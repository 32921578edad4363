#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "formats/byte_io.h"

namespace pc {
class DosStream;
class Machine;
}  // namespace pc

namespace tess {

struct Editor;

// StatusMessage numbers of a failed save.
enum : int16_t { saveCannotOpen = 52, saveDiskFull = 67, saveWriteError = 68 };

// Which message a failed write deserves. DOS answers a full disk with a short count
// and no error code, anything else with an error code; startWrite clears the code.
void startWrite(pc::Machine& machine);
int16_t writeFailureMessage(pc::Machine& machine);

// A failed save told to the user: the message, the bell and a wait for a click.
void reportSaveFailure(Editor& ed, int16_t message);

// Runs an encoder on a stream: 0 when it wrote everything; otherwise the failure is
// reported, the stream closed, and -1.
int16_t runImageWriter(Editor& ed, pc::DosStream& out, const std::function<bool(ByteSink&)>& encode);

// A save that never destroys the file it replaces: the new file is written under a
// temporary name in the same drive and folder and only takes the old name once it
// is complete and closed. Until then, and after any failure, the old file is as it
// was.
class SafeSave {
 public:
  // Opens the temporary file. Nothing is opened when the name is not one DOS can
  // create or the file it names cannot be written (read-only, a folder).
  SafeSave(pc::Machine& machine, std::string_view name);
  ~SafeSave();
  SafeSave(const SafeSave&) = delete;
  SafeSave& operator=(const SafeSave&) = delete;

  bool opened() const { return stream_ != nullptr; }
  pc::DosStream& stream() { return *stream_; }
  const std::string& temporaryName() const { return temporary_; }

  // Closes the temporary file and puts it in place of the name: 0 when saved, else
  // the StatusMessage of the failure (the temporary file is then gone and the old
  // file untouched).
  int16_t commit();
  // Drops the temporary file.
  void abandon();

 private:
  pc::Machine& machine_;
  std::string name_;
  std::string temporary_;
  std::unique_ptr<pc::DosStream> stream_;
};

// The whole save of one file: the writer runs on the temporary file (and reports its
// own failures, returning -1), then the file is put in place. A file that cannot be
// created gets StatusMessage 52, a failed close or replacement 67 or 68. 0 when the
// file was saved, else -1.
int16_t saveSafely(Editor& ed, std::string_view name, const std::function<int16_t(pc::DosStream&)>& writer);

}  // namespace tess
