#include "pc/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <tuple>

#include "pc/dos_errors.h"
#include "pc/machine.h"

namespace pc {

namespace fs = std::filesystem;

namespace {

// Attribute bits of a directory entry.
constexpr uint8_t attrReadOnly = 0x01;
constexpr uint8_t attrVolume = 0x08;
constexpr uint8_t attrFolder = 0x10;
constexpr uint8_t attrArchive = 0x20;

// The find record in the disk transfer area. Bytes 0-20 are the search state, which
// DOS keeps in the record itself so that a program may run several searches.
namespace dta {
constexpr uint32_t drive = 0x00;    // 1 for A:
constexpr uint32_t pattern = 0x01;  // 11 bytes, directory form
constexpr uint32_t searchAttributes = 0x0C;
constexpr uint32_t nextEntry = 0x0D;  // word
constexpr uint32_t attribute = 0x15;
constexpr uint32_t time = 0x16;
constexpr uint32_t date = 0x18;
constexpr uint32_t size = 0x1A;
constexpr uint32_t name = 0x1E;  // 13 bytes, ASCIIZ
}  // namespace dta

uint16_t errorOf(int err) {
  switch (err) {
    case ENOENT:
      return dosError::fileNotFound;
    case ENOTDIR:
      return dosError::pathNotFound;
    case EMFILE:
    case ENFILE:
      return dosError::tooManyOpenFiles;
    default:
      return dosError::accessDenied;
  }
}

const char* accessText(uint8_t access) {
  switch (access) {
    case 0:
      return "read";
    case 1:
      return "write";
    default:
      return "read-write";
  }
}

// Whether `host` starts with `upper` when its ASCII letters are made upper case.
bool startsWithUpper(std::string_view host, std::string_view upper) {
  if (host.size() < upper.size()) return false;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const char c = host[i] >= 'a' && host[i] <= 'z' ? static_cast<char>(host[i] - 'a' + 'A') : host[i];
    if (c != upper[i]) return false;
  }
  return true;
}

void packTime(std::time_t t, uint16_t& time, uint16_t& date) {
  std::tm tm{};
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  if (year < 1980) {  // DOS dates start in 1980
    time = 0;
    date = (1 << 5) | 1;
    return;
  }
  year = std::min(year, 2107);
  time = static_cast<uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  date = static_cast<uint16_t>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
}

}  // namespace

DosFiles::DosFiles(Machine& machine) : machine_(machine) {
  char start = machine.config().startDrive;
  currentDrive_ = (start >= 'A' && start <= 'Z') ? start - 'A' : 2;
  handles_[0] = OpenFile{Device::console, -1, 0, "CON", false, 0};
  handles_[1] = OpenFile{Device::console, -1, 1, "CON", false, 0};
  handles_[2] = OpenFile{Device::console, -1, 1, "CON", false, 0};
  handles_[3] = OpenFile{Device::aux, -1, 2, "AUX", false, 0};
  handles_[4] = OpenFile{Device::printer, -1, 1, "PRN", false, 0};
}

DosFiles::~DosFiles() {
  for (auto& h : handles_) {
    if (h && h->fd >= 0) ::close(h->fd);
  }
  settleAside();
}

void DosFiles::settleAside() {
  if (!aside_) return;
  // Only while both names are still the one file: nothing else has put a file there.
  struct stat oldSt {}, asideSt {};
  if (::lstat(aside_->oldPath.c_str(), &oldSt) == 0 && ::lstat(aside_->asidePath.c_str(), &asideSt) == 0 &&
      oldSt.st_dev == asideSt.st_dev && oldSt.st_ino == asideSt.st_ino)
    ::unlink(aside_->oldPath.c_str());
  aside_.reset();
}

// ---- drives

bool DosFiles::isMapped(char drive) const { return machine_.config().drives.count(drive) != 0; }

int DosFiles::logicalDrives() const {
  int count = 3;
  for (const auto& [letter, folder] : machine_.config().drives) {
    if (letter >= 'A' && letter <= 'Z') count = std::max(count, letter - 'A' + 1);
  }
  return count;
}

void DosFiles::selectDrive(int drive) {
  // As DOS: a drive beyond the last, or a hard disk letter nothing is behind, leaves
  // the current drive; the floppy drives A: and B: always exist, empty or not.
  if (drive < 0 || drive >= logicalDrives()) return;
  if (drive > 1 && !isMapped(static_cast<char>('A' + drive))) return;
  currentDrive_ = drive;
}

std::optional<fs::path> DosFiles::folderOf(char drive, uint16_t& error) const {
  bool floppy = drive == 'A' || drive == 'B';
  auto it = machine_.config().drives.find(drive);
  if (it == machine_.config().drives.end()) {
    error = floppy ? dosError::driveNotReady : dosError::invalidDrive;
    return std::nullopt;
  }
  std::error_code ec;
  if (!fs::is_directory(it->second, ec)) {
    error = floppy ? dosError::driveNotReady : dosError::pathNotFound;
    return std::nullopt;
  }
  return it->second;
}

std::vector<DosFiles::Entry> DosFiles::list(const fs::path& folder) const {
  std::vector<Entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string hostName = it->path().filename().string();
    auto name = dosNames::fromHostName(hostName);
    if (!name) continue;
    std::error_code typeEc;
    bool folderEntry = it->is_directory(typeEc);
    if (!folderEntry && !it->is_regular_file(typeEc)) continue;
    entries.push_back({*name, it->path(), folderEntry});
  }
  // Host folders have no stable order; DOS shows them sorted by name here. Of host
  // names that differ only in case, the upper-case one (as DOS writes them) wins.
  auto key = [](const Entry& e) {
    std::string host = e.path.filename().string();
    return std::make_tuple(e.name.text(), host != e.name.text(), host);
  };
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) { return key(a) < key(b); });
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const Entry& a, const Entry& b) { return a.name.text() == b.name.text(); }),
                entries.end());
  return entries;
}

bool listingKeepsWhileUnchanged(const struct stat& folder, const timespec& listedAt) {
  constexpr time_t margin = 3;  // seconds, over FAT's two
  auto old = [&](const timespec& t) { return t.tv_sec + margin < listedAt.tv_sec; };
  return old(folder.st_mtim) && old(folder.st_ctim);
}

const DosFiles::FolderNames* DosFiles::folderNames(const fs::path& folder) const {
  // The folder's times before its listing: a change during the listing moves them on.
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return nullptr;
  auto same = [&](const FolderNames& f) {
    return f.kept && f.folder == folder && f.device == st.st_dev && f.inode == st.st_ino &&
           f.modified.tv_sec == st.st_mtim.tv_sec && f.modified.tv_nsec == st.st_mtim.tv_nsec &&
           f.changed.tv_sec == st.st_ctim.tv_sec && f.changed.tv_nsec == st.st_ctim.tv_nsec;
  };
  for (const FolderNames& f : folderNames_)
    if (same(f)) return &f;
  timespec listedAt{};
  ::clock_gettime(CLOCK_REALTIME, &listedAt);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return nullptr;
  FolderNames listing{
      folder, st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, listingKeepsWhileUnchanged(st, listedAt), {}};
  while (const dirent* d = ::readdir(dir)) listing.names.emplace_back(d->d_name);
  ::closedir(dir);
  // One folder a drive, about.
  std::erase_if(folderNames_, [&](const FolderNames& f) { return f.folder == folder; });
  if (folderNames_.size() >= 8) folderNames_.erase(folderNames_.begin());
  folderNames_.push_back(std::move(listing));
  return &folderNames_.back();
}

std::optional<DosFiles::Entry> DosFiles::find(const fs::path& folder, const dosNames::DosName& name) const {
  // The entry list() would give for this name, without building the whole listing: a
  // program opening one file in a big folder should not pay for every name in it.
  const std::string text = name.text();
  // The name as DOS writes it ranks first: where it is there, no listing is needed.
  {
    struct stat st {};
    const fs::path path = folder / text;
    const auto hostName = dosNames::fromHostName(text);
    if (hostName && ::stat(path.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)))
      return Entry{*hostName, path, S_ISDIR(st.st_mode)};
  }
  auto rank = [&](std::string_view host) { return std::make_pair(host != text, host); };
  std::optional<Entry> best;
  std::string bestHost;
  const FolderNames* names = folderNames(folder);
  if (!names) return best;
  for (const std::string& host : names->names) {
    // A host name that maps to `text` starts with it, in any case ("name.ext", "name.").
    if (!startsWithUpper(host, text)) continue;
    auto hostName = dosNames::fromHostName(host);
    if (!hostName || hostName->text() != text) continue;
    struct stat st {};
    const fs::path path = folder / host;
    if (::stat(path.c_str(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) continue;
    // As list(): the upper-case host name first, then the smallest.
    if (best && rank(bestHost) <= rank(host)) continue;
    best = Entry{*hostName, path, S_ISDIR(st.st_mode)};
    bestHost = host;
  }
  return best;
}

DosFiles::Location DosFiles::locate(std::string_view name) const { return locateIn(0, name); }

DosFiles::Location DosFiles::locateIn(char drive, std::string_view name) const {
  Location loc;
  dosNames::Parsed parsed = dosNames::parse(name, dosNames::NameKind::file);
  if (!parsed.name) {
    loc.error = parsed.error;
    return loc;
  }
  loc.drive = parsed.name->drive ? parsed.name->drive
              : drive            ? drive
                                 : static_cast<char>('A' + currentDrive_);
  loc.dosName = std::string(1, loc.drive) + ":" + parsed.name->text();
  auto folder = folderOf(loc.drive, loc.error);
  if (!folder) return loc;
  loc.path = *folder / parsed.name->text();
  if (auto e = find(*folder, *parsed.name)) {
    loc.path = e->path;
    loc.exists = !isAsideOldName(e->path);
    loc.isFolder = e->isFolder;
  }
  return loc;
}

// ---- handles

DosFiles::OpenFile* DosFiles::handleEntry(uint16_t handle) {
  if (handle >= handleCount || !handles_[handle]) return nullptr;
  return &*handles_[handle];
}

DosFiles::Result DosFiles::openHost(const fs::path& path, int flags, uint8_t access, std::string dosName,
                                    bool traceWrites) {
  auto slot = std::find_if(handles_.begin(), handles_.end(), [](const auto& h) { return !h.has_value(); });
  if (slot == handles_.end()) return {dosError::tooManyOpenFiles, 0};
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return {errorOf(errno), 0};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {dosError::accessDenied, 0};
  }
  *slot = OpenFile{Device::file, fd, access, std::move(dosName), traceWrites, 0};
  return {0, static_cast<uint32_t>(slot - handles_.begin())};
}

DosFiles::Result DosFiles::create(std::string_view name, uint16_t attributes) {
  settleAside();
  if (attributes & (attrVolume | attrFolder)) return {dosError::accessDenied, 0};
  Location loc = locate(name);
  if (loc.error) return {loc.error, 0};
  if (loc.isFolder) return {dosError::accessDenied, 0};
  // An existing file keeps its host name; a new one is made in upper case, and only
  // where nothing is yet (a dangling link would otherwise lead out of the folder).
  int flags = loc.exists ? O_RDWR | O_TRUNC : O_RDWR | O_CREAT | O_EXCL;
  Result r = openHost(loc.path, flags, 2, loc.dosName, true);
  if (!r.error) machine_.trace("open", loc.dosName + " create");
  return r;
}

DosFiles::Result DosFiles::open(std::string_view name, uint8_t access) {
  settleAside();
  access &= 0x07;  // the sharing and inheritance bits mean nothing to a single program
  if (access > 2) return {dosError::invalidAccess, 0};
  static constexpr int flags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  Location loc = locate(name);
  uint16_t error = loc.error;
  if (!error && loc.isFolder) error = dosError::accessDenied;
  if (!error && !loc.exists) error = dosError::fileNotFound;
  if (!error) {
    Result r = openHost(loc.path, flags[access], access, loc.dosName, false);
    if (!r.error) machine_.trace("open", loc.dosName + " " + accessText(access));
    return r;
  }
  // As the APPEND command: program files are found in the data folder, for reading.
  if (access != 0 || (error != dosError::fileNotFound && error != dosError::invalidDrive)) return {error, 0};
  dosNames::Parsed parsed = dosNames::parse(name, dosNames::NameKind::file);
  const fs::path& dataDir = machine_.config().dataDir;
  if (!dataDir.empty()) {
    auto e = find(dataDir, *parsed.name);
    if (e && !e->isFolder) {
      Result r = openHost(e->path, O_RDONLY, 0, loc.dosName, false);
      if (!r.error) machine_.trace("open", loc.dosName + " read (data folder)");
      return r;
    }
  }
  machine_.host().readNotFound(parsed.name->text());
  return {error, 0};
}

void DosFiles::finishClose(OpenFile& f) {
  if (f.fd >= 0) ::close(f.fd);
  f.fd = -1;
  if (f.traceWrites) machine_.trace("write", f.dosName + " " + std::to_string(f.bytesWritten));
}

DosFiles::Result DosFiles::close(uint16_t handle) {
  OpenFile* f = handleEntry(handle);
  if (!f) return {dosError::invalidHandle, 0};
  finishClose(*f);
  handles_[handle].reset();
  return {};
}

void DosFiles::closeAll() {
  settleAside();
  for (auto& h : handles_) {
    if (h && h->device == Device::file) {
      finishClose(*h);
      h.reset();
    }
  }
}

DosFiles::Result DosFiles::read(uint16_t handle, uint32_t address, uint16_t count) {
  OpenFile* f = handleEntry(handle);
  if (!f) return {dosError::invalidHandle, 0};
  if (f->access == 1) return {dosError::accessDenied, 0};
  // Standard input reads as an empty file: nobody types at the DOS prompt here.
  if (f->device != Device::file) return {0, 0};
  // The data goes straight into the program's memory; only a transfer that runs past
  // the end of the address space takes a detour, of which the part inside is kept.
  uint8_t* direct = machine_.memory().span(address, count);
  std::vector<uint8_t> detour;
  if (!direct) {
    detour.resize(count);
    direct = detour.data();
  }
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(f->fd, direct + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (done == 0) return {dosError::accessDenied, 0};
      break;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (!detour.empty()) machine_.memory().writeBlock(address, detour.data(), done);
  return {0, static_cast<uint32_t>(done)};
}

DosFiles::Result DosFiles::writeFile(OpenFile& f, const uint8_t* data, uint16_t count) {
  std::size_t allowed = count;
  if (freeDiskBytes_) allowed = static_cast<std::size_t>(std::min<uint64_t>(allowed, *freeDiskBytes_));
  std::size_t done = 0;
  while (done < allowed) {
    ssize_t n = ::write(f.fd, data + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != ENOSPC && errno != EDQUOT && done == 0) return {dosError::accessDenied, 0};
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (freeDiskBytes_) *freeDiskBytes_ -= done;
  f.bytesWritten += done;
  f.traceWrites = true;
  // A full disk is no error to DOS: the count written comes back short.
  return {0, static_cast<uint32_t>(done)};
}

DosFiles::Result DosFiles::write(uint16_t handle, uint32_t address, uint16_t count) {
  OpenFile* f = handleEntry(handle);
  if (!f) return {dosError::invalidHandle, 0};
  if (f->access == 0) return {dosError::accessDenied, 0};
  const uint8_t* data = machine_.memory().span(address, count);
  std::vector<uint8_t> detour;
  if (!data) {
    detour.resize(count);
    machine_.memory().readBlock(address, detour.data(), count);
    data = detour.data();
  }
  switch (f->device) {
    case Device::console:
      for (uint16_t i = 0; i < count; ++i) machine_.host().consoleOutput(data[i]);
      return {0, count};
    case Device::aux:
    case Device::printer:
      return {0, count};
    case Device::file:
      break;
  }
  if (count == 0) {
    // Writing nothing cuts the file at the file pointer.
    off_t at = ::lseek(f->fd, 0, SEEK_CUR);
    if (at < 0 || ::ftruncate(f->fd, at) != 0) return {dosError::accessDenied, 0};
    f->traceWrites = true;
    return {0, 0};
  }
  return writeFile(*f, data, count);
}

DosFiles::Result DosFiles::seek(uint16_t handle, uint8_t origin, uint32_t offset) {
  OpenFile* f = handleEntry(handle);
  if (!f) return {dosError::invalidHandle, 0};
  if (origin > 2) return {dosError::invalidFunction, 0};
  if (f->device != Device::file) return {0, 0};
  // From the start the offset is unsigned; from the current position or the end it
  // is signed.
  int64_t base = 0;
  int64_t delta =
      origin == 0 ? static_cast<int64_t>(offset) : static_cast<int64_t>(static_cast<int32_t>(offset));
  if (origin == 1) {
    base = ::lseek(f->fd, 0, SEEK_CUR);
  } else if (origin == 2) {
    struct stat st {};
    base = ::fstat(f->fd, &st) == 0 ? st.st_size : -1;
  }
  if (base < 0) return {dosError::accessDenied, 0};
  // DOS would set a pointer before the start and fail the next transfer; refusing
  // the seek itself loses nothing.
  int64_t target = base + delta;
  if (target < 0) return {dosError::seekError, 0};
  if (::lseek(f->fd, static_cast<off_t>(target), SEEK_SET) < 0) return {dosError::seekError, 0};
  return {0, static_cast<uint32_t>(target)};
}

// ---- names

DosFiles::Result DosFiles::remove(std::string_view name) {
  settleAside();
  Location loc = locate(name);
  if (loc.error) return {loc.error, 0};
  if (!loc.exists) return {dosError::fileNotFound, 0};
  // A read-only file is not deleted, as DOS refuses it.
  if (loc.isFolder || ::access(loc.path.c_str(), W_OK) != 0) return {dosError::accessDenied, 0};
  struct stat st {};
  const bool sized = ::stat(loc.path.c_str(), &st) == 0;
  if (::unlink(loc.path.c_str()) != 0) return {errorOf(errno), 0};
  // The freed space counts again, so that a smaller save after a failed one fits.
  if (freeDiskBytes_ && sized) *freeDiskBytes_ += static_cast<uint64_t>(st.st_size);
  return {};
}

namespace {

// The file's data and its folder's entry on the disk, before and after the rename
// that makes it the saved file: a power cut must not leave an empty file under it.
void flushFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void flushFolder(const fs::path& path) {
  const int fd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

DosFiles::Result DosFiles::rename(std::string_view oldName, std::string_view newName) {
  // The one call that may follow a rename aside without dropping its old name.
  std::optional<Aside> aside = aside_;
  aside_.reset();
  auto settle = [&] {
    aside_ = aside;
    settleAside();
  };
  Location from = locate(oldName);
  Location to = locate(newName);
  const bool ontoAsideName = aside && !to.error && to.path == aside->oldPath;
  if (!ontoAsideName) settle();
  if (from.error) return {from.error, 0};
  if (!from.exists || (aside && from.path == aside->oldPath)) {
    if (ontoAsideName) settle();
    return {dosError::fileNotFound, 0};
  }
  if (from.isFolder) return {dosError::accessDenied, 0};
  if (to.error) return {to.error, 0};
  if (to.drive != from.drive) return {dosError::notSameDevice, 0};
  if (ontoAsideName) {
    if (from.path == aside->asidePath) {
      // Back under its old name (a replacement given up): that name has it still.
      ::unlink(aside->asidePath.c_str());
      flushFolder(aside->oldPath);
      return {};
    }
    flushFile(from.path);
    if (::rename(from.path.c_str(), aside->oldPath.c_str()) != 0) {
      const int error = errno;
      settle();
      return {errorOf(error), 0};
    }
    flushFolder(aside->oldPath);
    return {};
  }
  if (to.exists) return {dosError::accessDenied, 0};
  // Aside: a second name for the file first; the old one goes at the next call.
  if (::link(from.path.c_str(), to.path.c_str()) == 0) {
    aside_ = Aside{from.path, to.path};
    flushFolder(to.path);
    return {};
  }
  if (errno == EEXIST) return {dosError::accessDenied, 0};
  // A file system without hard links: a plain rename, which the check above keeps
  // from replacing anything.
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.path.c_str(), AT_FDCWD, to.path.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return {dosError::accessDenied, 0};
    // A file system without the no-replace flag: the check above stands in for it.
    if (errno != EINVAL || std::rename(from.path.c_str(), to.path.c_str()) != 0) return {errorOf(errno), 0};
  }
#else
  // A C library without the no-replace flag (the browser's): the check above stands in.
  if (std::rename(from.path.c_str(), to.path.c_str()) != 0) return {errorOf(errno), 0};
#endif
  return {};
}

// ---- find first / next

DosFiles::Result DosFiles::findFirst(std::string_view pattern, uint16_t attributes, uint32_t dtaAddress) {
  settleAside();
  dosNames::Parsed parsed = dosNames::parse(pattern, dosNames::NameKind::pattern);
  if (!parsed.name)
    return {parsed.error == dosError::accessDenied ? dosError::fileNotFound : parsed.error, 0};
  char drive = parsed.name->drive ? parsed.name->drive : static_cast<char>('A' + currentDrive_);
  uint16_t error = 0;
  if (!folderOf(drive, error)) return {error, 0};
  Memory& mem = machine_.memory();
  mem.fill(dtaAddress, 0, 0x2B);
  mem.write8(dtaAddress + dta::drive, static_cast<uint8_t>(drive - 'A' + 1));
  dosNames::Fcb fcb = dosNames::toFcb(*parsed.name);
  mem.writeBlock(dtaAddress + dta::pattern, fcb.data(), fcb.size());
  mem.write8(dtaAddress + dta::searchAttributes, static_cast<uint8_t>(attributes));
  mem.write16(dtaAddress + dta::nextEntry, 0);
  return findNext(dtaAddress);
}

DosFiles::Result DosFiles::findNext(uint32_t dtaAddress) {
  settleAside();
  Memory& mem = machine_.memory();
  uint8_t driveNumber = mem.read8(dtaAddress + dta::drive);
  if (driveNumber < 1 || driveNumber > 26) return {dosError::noMoreFiles, 0};
  uint16_t error = 0;
  auto folder = folderOf(static_cast<char>('A' + driveNumber - 1), error);
  if (!folder) return {dosError::noMoreFiles, 0};
  dosNames::Fcb pattern;
  mem.readBlock(dtaAddress + dta::pattern, pattern.data(), pattern.size());
  uint8_t wanted = mem.read8(dtaAddress + dta::searchAttributes);
  // A search for the volume label alone finds nothing: a host folder has no label.
  if (wanted == attrVolume) return {dosError::noMoreFiles, 0};
  std::vector<Entry> entries = list(*folder);
  for (std::size_t i = mem.read16(dtaAddress + dta::nextEntry); i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (e.isFolder && !(wanted & attrFolder)) continue;
    if (!dosNames::matches(pattern, dosNames::toFcb(e.name))) continue;
    struct stat st {};
    if (::stat(e.path.c_str(), &st) != 0) continue;
    uint8_t attribute = e.isFolder ? attrFolder : attrArchive;
    if (!e.isFolder && ::access(e.path.c_str(), W_OK) != 0) attribute |= attrReadOnly;
    uint16_t time = 0, date = 0;
    packTime(st.st_mtime, time, date);
    mem.write16(dtaAddress + dta::nextEntry, static_cast<uint16_t>(i + 1));
    mem.write8(dtaAddress + dta::attribute, attribute);
    mem.write16(dtaAddress + dta::time, time);
    mem.write16(dtaAddress + dta::date, date);
    uint32_t size = e.isFolder ? 0 : static_cast<uint32_t>(std::min<uint64_t>(st.st_size, 0xFFFFFFFFu));
    mem.write16(dtaAddress + dta::size, static_cast<uint16_t>(size));
    mem.write16(dtaAddress + dta::size + 2, static_cast<uint16_t>(size >> 16));
    std::string text = e.name.text();
    mem.fill(dtaAddress + dta::name, 0, 13);
    mem.writeBlock(dtaAddress + dta::name, text.data(), text.size());
    return {};
  }
  mem.write16(dtaAddress + dta::nextEntry,
              static_cast<uint16_t>(std::min<std::size_t>(entries.size(), 0xFFFF)));
  return {dosError::noMoreFiles, 0};
}

}  // namespace pc
