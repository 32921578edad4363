#include "host/recovery/recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "host/recovery/recovery_image.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/video.h"
#include "pc/video_render.h"
#include "sys/console.h"
#include "sys/files.h"
#include "sys/replace_file.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// A rest after anything else, or this long after the last look, takes the screen again.
constexpr uint64_t screenRefreshUs = 250'000;
const char* const toldFile = ".told";
// The run's temporary files: ".~copy." and six letters.
const char* const temporaryStem = "~copy";
// A copy is written in well under a second: a temporary this old was left by a run that
// was killed while writing, and holds no copy that was put in place.
constexpr auto leftoverAge = std::chrono::minutes(10);

// DDHHMMSS.TIF
bool isCopyName(const std::string& name) {
  if (name.size() != 12 || name.compare(8, 4, ".TIF") != 0) return false;
  return std::all_of(name.begin(), name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; });
}

// What a run's write of a copy leaves when it is killed: ".~copy.XXXXXX", or
// ".DDHHMMSS.TIF.XXXXXX" as runs wrote them before each run had its own temporary.
bool isTemporaryName(const std::string& name) {
  const std::string own = std::string(".") + temporaryStem + ".";
  if (name.size() == own.size() + 6 && name.compare(0, own.size(), own) == 0) return true;
  return name.size() == 1 + 12 + 1 + 6 && name[0] == '.' && name[13] == '.' && isCopyName(name.substr(1, 12));
}

// Removes the temporaries that runs killed while writing left behind; whether younger
// ones, perhaps still being written, stay.
bool removeLeftovers(const fs::path& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  const std::time_t before =
      std::time(nullptr) - std::chrono::duration_cast<std::chrono::seconds>(leftoverAge).count();
  bool young = false;
  while (const dirent* d = ::readdir(dir)) {
    struct stat st {};
    if (!isTemporaryName(d->d_name) || ::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
      continue;
    if (st.st_mtime < before)
      ::unlinkat(::dirfd(dir), d->d_name, 0);
    else
      young = true;
  }
  ::closedir(dir);
  return young;
}

struct CopyFile {
  fs::path path;
  fs::file_time_type time;
};

// The run's copies in the folder, newest first. Each is looked at relative to the open
// folder: the program lists it at every start.
std::vector<CopyFile> copiesIn(const fs::path& folder) {
  std::vector<CopyFile> copies;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return copies;
  while (const dirent* d = ::readdir(dir)) {
    const std::string name = d->d_name;
    struct stat st {};
    if (!isCopyName(name) || ::fstatat(::dirfd(dir), d->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    const auto since = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
    const std::chrono::system_clock::time_point written(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
    copies.push_back({folder / name, std::chrono::file_clock::from_sys(written)});
  }
  ::closedir(dir);
  std::sort(copies.begin(), copies.end(), [](const CopyFile& a, const CopyFile& b) {
    return a.time != b.time ? a.time > b.time : a.path > b.path;
  });
  return copies;
}

std::string localTimeText(fs::file_time_type t) {
  const auto system = std::chrono::file_clock::to_sys(t);
  const std::time_t tt = std::chrono::system_clock::to_time_t(system);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
  return text;
}

}  // namespace

// Room for the picture, not written until a copy is composed: a run that never needs
// one does not pay for touching it.
class PictureBuffer {
 public:
  void allocate(std::size_t size) {
    bytes_.reset(new uint8_t[size]);
    size_ = size;
  }
  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  std::size_t size_ = 0;
};

// What a copy needs, made before it is needed, so that a signal handler can write it
// with nothing but system calls.
struct Recovery::Armed {
  PageImage image;
  ScreenPart parts[2];
  std::atomic<int> screen{-1};  // the part in use, or none
  std::atomic<bool> hasMatched{false};
  std::atomic<uint64_t> matched{0};
  std::vector<uint8_t> header;
  PictureBuffer picture;
  // The names the copy may take, in order (Recovery's names), and the one it took.
  std::vector<std::string> paths;
  std::atomic<int> claimed{-1};
  // The file the run put there, held open so that its inode is not another file's while
  // a later copy asks whether the name still holds it: a copy replaces its own file only.
  std::atomic<int> own{-1};
  // One temporary for the run's own writes, one for a signal handler that may cut into
  // one of them.
  std::string temporaries[2];
  // Past the start-up checks: the program has shown its page and waits for input.
  std::atomic<bool> shown{false};

  const ScreenPart* screenPart() const {
    const int i = screen.load();
    return i < 0 ? nullptr : &parts[i];
  }
  PageImage now() const {
    PageImage now = image;
    now.screen = screenPart();
    return now;
  }
  // The picture as it stands, into `picture`.
  void compose() { now().compose(picture.data()); }
  bool unsaved(uint64_t checksum) const {
    if (!shown.load()) return false;
    if (hasMatched.load() && matched.load() == checksum) return false;
    return !pictureBlank(picture.data(), image.fileRowBytes(), image.layout.width, image.layout.height);
  }
  // The name taken, or the first the run would take.
  const std::string& path() const {
    const int i = claimed.load();
    return paths[i < 0 ? 0 : static_cast<std::size_t>(i)];
  }
  ~Armed() {
    if (const int fd = own.load(); fd >= 0) ::close(fd);
  }
  bool ownFileAt(const std::string& at) const {
    struct stat there {}, mine {};
    const int fd = own.load();
    return fd >= 0 && ::fstat(fd, &mine) == 0 && ::lstat(at.c_str(), &there) == 0 &&
           there.st_dev == mine.st_dev && there.st_ino == mine.st_ino;
  }
  bool inPlace() const { return claimed.load() >= 0 && ownFileAt(path()); }

  // Header and rows into a temporary file of the run's own, then to the run's name:
  // over the run's own file, or, the first time (or when something else has taken
  // its place), to the first of the names that is free, taken only while it is. System
  // calls only. False with errno on failure.
  bool writeFile(int which) {
    const char* temp = temporaries[which].c_str();
    const int fd = ::open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = sys::writeAll(fd, header.data(), header.size()) &&
                    sys::writeAll(fd, picture.data(), picture.size()) && ::fsync(fd) == 0;
    const int error = ok ? place(temp) : errno;
    if (error != 0) {
      ::close(fd);
      ::unlink(temp);
      errno = error;
      return false;
    }
    if (const int before = own.exchange(fd); before >= 0) ::close(before);
    errno = sys::syncFolderOf(path().c_str());
    return errno == 0;
  }

 private:
  int place(const char* temp) {
    const int had = claimed.load();
    if (had >= 0 && ownFileAt(paths[static_cast<std::size_t>(had)]))
      return ::rename(temp, paths[static_cast<std::size_t>(had)].c_str()) == 0 ? 0 : errno;
    for (std::size_t i = had < 0 ? 0 : static_cast<std::size_t>(had); i < paths.size(); ++i) {
      const int error = sys::renameIfFree(temp, paths[i].c_str());
      if (error == 0) {
        claimed.store(static_cast<int>(i));
        return 0;
      }
      if (error != EEXIST) return error;
    }
    return EEXIST;
  }
};

namespace {
std::atomic<Recovery::Armed*> signalCopy{nullptr};
}  // namespace

fs::path Recovery::defaultFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  fs::path base;
  // As the base directory rules say: a relative value is to be ignored.
  if (state && *state && fs::path(state).is_absolute()) {
    base = state;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : ".") / ".local" / "state";
  }
  return base / "tessaron" / "recovery";
}

Recovery::Recovery(fs::path folder) : folder_(std::move(folder)) {
  std::time_t at = std::time(nullptr);
  for (int i = 0; i < namesTried; ++i, ++at) {
    std::tm tm{};
    localtime_r(&at, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%d%H%M%S.TIF", &tm);
    names_.push_back(text);
  }
  name_ = names_.front();
}

Recovery::~Recovery() {
  Armed* expected = armed_.get();
  signalCopy.compare_exchange_strong(expected, nullptr);
}

// Whether nothing was added to the folder, removed or renamed in it since the copy last
// told of was written down: then there is nothing new to tell, and the folder, which
// every start would otherwise list, need not be. Copies only ever arrive by a rename.
bool unchangedSinceTold(const fs::path& folder) {
  struct stat dir {}, told {};
  if (::stat(folder.c_str(), &dir) != 0 || ::stat((folder / toldFile).c_str(), &told) != 0 || told.st_size == 0)
    return false;
  return dir.st_mtim.tv_sec < told.st_mtim.tv_sec ||
         (dir.st_mtim.tv_sec == told.st_mtim.tv_sec && dir.st_mtim.tv_nsec < told.st_mtim.tv_nsec);
}

std::optional<Recovery::Notice> Recovery::newCopiesNotice() {
  if (unchangedSinceTold(folder_)) return std::nullopt;
  // While a temporary may still go, the told file is dated back, so that the next start
  // looks at the folder again.
  struct LookAgain {
    fs::path told;
    bool asked;
    ~LookAgain() {
      const timespec epoch[2] = {{0, 0}, {0, 0}};
      if (asked) ::utimensat(AT_FDCWD, told.c_str(), epoch, 0);
    }
  } lookAgain{folder_ / toldFile, removeLeftovers(folder_)};
  const std::vector<CopyFile> copies = copiesIn(folder_);
  if (copies.empty()) return std::nullopt;
  const std::string newest = copies.front().path.filename().string();
  // The copy last told of, the file's first word.
  const sys::Result<std::string> toldFileText = sys::readWholeFile(folder_ / toldFile);
  const std::string toldText = toldFileText ? *toldFileText : std::string();
  const std::size_t from = toldText.find_first_not_of(" \t\r\n");
  const std::string told =
      from == std::string::npos ? std::string() : toldText.substr(from, toldText.find_first_of(" \t\r\n", from) - from);
  if (told == newest) return std::nullopt;
  const std::string line = newest + "\n";
  // Only a hint for the next start: a failure tells the copy again, no more.
  (void)sys::writeWholeFile(folder_ / toldFile, line.data(), line.size());
  Notice n;
  n.copy = folder_ / newest;
  n.line = "a recovery copy of a page that was not saved (" + localTimeText(copies.front().time) + ") is " +
           n.copy.string();
  if (copies.size() > 1) n.line += "; " + std::to_string(copies.size() - 1) + " older ones are beside it";
  n.line += "; this opens it (File, Retrieve File, on the drive the title names):";
  n.title = "recovery copy " + (folder_ / newest).string() + " (see the terminal)";
  return n;
}

namespace {

// One shell word: as it is when it holds only characters no shell treats specially,
// else in single quotes (a quote inside as '\'').
std::string shellWord(const std::string& word) {
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("_-./+:=,@%", c) != nullptr;
  });
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string Recovery::openCommand(const std::string& program, const std::filesystem::path& copy) {
  // A program started by a path is named by its absolute path, so that the line works
  // from any folder; one found on PATH by its name.
  std::string command = program;
  if (program.find('/') != std::string::npos) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(program, ec);
    if (!ec) command = absolute.lexically_normal().string();
  }
  return shellWord(command) + " --open " + shellWord(copy.string());
}

void Recovery::arm(pc::Machine& machine) {
  const pc::PageLayout& layout = *machine.integration().page();
  // A folder that cannot be made shows when a copy is written.
  std::error_code ec;
  fs::create_directories(folder_, ec);
  auto armed = std::make_unique<Armed>();
  armed->image.memory = machine.memory().span(0, pc::Memory::size);
  armed->image.layout = layout;
  armed->header = tiffHeader(layout.width, layout.height, layout.dpi);
  armed->picture.allocate(armed->image.size());
  for (const std::string& name : names_) armed->paths.push_back((folder_ / name).string());
  for (std::string& temp : armed->temporaries)
    temp = sys::temporaryNameBeside((folder_ / temporaryStem).string());
  signalCopy.store(nullptr);
  armed_ = std::move(armed);
  signalCopy.store(armed_.get());
}

void Recovery::takeScreen(pc::Machine& machine) {
  Armed& a = *armed_;
  const pc::ViewOnScreen& v = *machine.integration().view();
  const pc::Scanout scanout = machine.video().scanout();
  const bool fits = scanout.graphicsMode && v.screenX % 8 == 0 && v.screenX + 8 * v.widthBytes <= scanout.width &&
                    v.screenY + v.height <= scanout.height;
  if (!fits) {
    a.screen.store(-1);
    return;
  }
  const int next = a.screen.load() == 0 ? 1 : 0;
  ScreenPart& part = a.parts[next];
  part.view = v;
  part.bytes.assign(std::size_t{v.widthBytes} * v.height, 0);
  // The screen's bytes are the page's bytes: the same bit order, a set bit white.
  for (int r = 0; r < v.height; ++r)
    pc::graphicsRowBytes(machine.memory(), scanout, v.screenY + r, v.screenX / 8, v.widthBytes,
                         part.bytes.data() + std::size_t{v.widthBytes} * r);
  a.screen.store(next);
}

void Recovery::pageEvent(pc::Machine& machine, pc::HostIntegration::Event event) {
  using Event = pc::HostIntegration::Event;
  if (event == Event::pageDescribed) {
    arm(machine);
    return;
  }
  if (!armed_) return;
  Armed& a = *armed_;
  if (event == Event::atRest) a.shown.store(true);
  if (event == Event::pageMatchesFile) {
    a.screen.store(-1);
    a.compose();
    a.matched.store(pictureChecksum(a.picture.data(), a.picture.size()));
    a.hasMatched.store(true);
    return;
  }
  const uint64_t now = machine.clock().nowUs();
  const ScreenPart* part = a.screenPart();
  const pc::ViewOnScreen& v = *machine.integration().view();
  const bool moved = !part || std::memcmp(&part->view, &v, sizeof v) != 0;
  if (polls_ != lastRestPoll_ + 1 || moved || now - lastScreenUs_ >= screenRefreshUs) {
    takeScreen(machine);
    lastScreenUs_ = now;
  }
  lastRestPoll_ = polls_;
  if (now - lastCopyUs_ < periodUs) return;
  lastCopyUs_ = now;
  a.compose();
  const uint64_t sum = pictureChecksum(a.picture.data(), a.picture.size());
  if (lastCopyChecksum_ == sum || !a.unsaved(sum)) return;
  if (write()) lastCopyChecksum_ = sum;
}

sys::Status Recovery::write() {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const bool written = armed_->writeFile(0);
  name_ = fs::path(armed_->path()).filename().string();
  if (!written) return sys::failErrno("cannot write the recovery copy " + armed_->path());
  prune();
  return {};
}

void Recovery::prune() {
  const std::vector<CopyFile> copies = copiesIn(folder_);
  std::error_code ec;
  for (std::size_t i = copiesKept; i < copies.size(); ++i) fs::remove(copies[i].path, ec);
}

std::optional<std::string> Recovery::finish(pc::Machine&) {
  if (!armed_) return std::nullopt;
  // The signal handler no longer needs the machine, which goes away after this.
  signalCopy.store(nullptr);
  Armed& a = *armed_;
  std::optional<std::string> line;
  // A white page needs no copy, so it needs no picture composed either.
  const bool blank = a.now().blank();
  if (!blank) a.compose();
  const uint64_t sum = blank ? 0 : pictureChecksum(a.picture.data(), a.picture.size());
  if (!blank && a.unsaved(sum)) {
    if (lastCopyChecksum_ == sum && a.inPlace())
      line = "the page was not saved: a copy is in " + a.path();
    else if (const sys::Status written = write())
      line = "the page was not saved: a copy is in " + a.path();
    else
      line = written.error();
  }
  armed_.reset();
  return line;
}

void Recovery::writeFromSignal() {
  Armed* a = signalCopy.exchange(nullptr);
  if (!a) return;
  a->compose();
  if (!a->unsaved(pictureChecksum(a->picture.data(), a->picture.size()))) return;
  if (a->writeFile(1)) {
    static constexpr char said[] = "tessaron: the page was not saved: a copy is in ";
    const std::string& path = a->path();
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, said, sizeof said - 1);
    n = ::write(STDERR_FILENO, path.data(), path.size());
    n = ::write(STDERR_FILENO, "\n", 1);
  }
}

}  // namespace host
