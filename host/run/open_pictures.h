#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/picture.h"
#include "host/front/front_end.h"
#include "sys/result.h"

namespace pc {
class Machine;
}

namespace host {

// --deskew and --despeckle N for the pictures of --open (the converter's tools, in their
// module).
struct OpenCleaning {
  bool deskew = false;
  int despeckle = 0;
  bool stitch = false;  // --stitch: the pictures are strips side by side, stitched into one
};

// The pictures of --open: each converted into the editor's own TIFF layout (every
// page a file of its own, an 8.3 name made from the picture's) in a private folder
// that is mapped as a drive, so that File, Retrieve File lists them at once.
class OpenedPictures {
 public:
  // D:, or E: when `drives` maps D:. A picture that cannot be read is skipped with its
  // reason on stderr, one larger than the page fitted to it (said so); a one-line
  // reason naming the picture when none can be converted, or the drive cannot be made.
  static sys::Result<std::unique_ptr<OpenedPictures>> open(const std::vector<std::string>& files,
                                                           std::optional<int> threshold,
                                                           const std::map<char, std::filesystem::path>& drives,
                                                           OpenCleaning cleaning = {});
  // Removes the files it wrote that are still as written, and the folder when nothing
  // else is left in it (what the program saved there stays, and is named on stderr).
  ~OpenedPictures();
  OpenedPictures(const OpenedPictures&) = delete;
  OpenedPictures& operator=(const OpenedPictures&) = delete;

  char drive() const { return drive_; }
  const std::filesystem::path& folder() const { return folder_; }
  const std::vector<std::string>& names() const { return names_; }
  // "D: holds A.TIF (from a.png), ..."
  std::string summary() const;
  // More pictures onto the drive (files dropped on the window, a pasted picture), with
  // the same cleaning: the summary of those, or why not as open() says, the drive then
  // left as it was.
  sys::Result<std::string> add(const std::vector<std::string>& files, std::optional<int> threshold);

 private:
  explicit OpenedPictures(OpenCleaning cleaning) : cleaning_(cleaning) {}
  std::string summaryFrom(std::size_t first) const;
  // The pages of one picture (of all of `files` stitched, with --stitch), fitted,
  // made line art and cleaned; what was done goes to `notes`.
  sys::Result<std::vector<formats::Picture>> pagesOf(const std::string& file, const std::vector<std::string>& files,
                                                     std::optional<int> threshold,
                                                     std::vector<std::string>& notes) const;
  struct Written {
    std::filesystem::path file;
    std::uintmax_t size;
    std::filesystem::file_time_type time;
  };
  OpenCleaning cleaning_;
  char drive_ = 0;
  std::filesystem::path folder_;
  std::vector<std::string> names_;
  std::vector<std::string> sources_;
  std::vector<Written> written_;
};

// Files handed to the running editor, opened as --open opens them: onto the drive of
// --open's pictures, which is made and mapped at the first when there is none yet.
sys::Result<OpenedFiles> openWhileRunning(std::unique_ptr<OpenedPictures>& opened, pc::Machine& machine,
                                          const std::vector<std::string>& files, std::optional<int> threshold);

// The 8.3 name under which a picture of that host name goes on the drive: upper case,
// the characters DOS takes, 8 at most, numbered on (~1, ~2 ...) when `taken` has it.
std::string dosNameFor(const std::string& hostName, const std::vector<std::string>& taken);

}  // namespace host
