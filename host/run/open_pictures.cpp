#include "host/run/open_pictures.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "formats/lineart.h"
#include "formats/readers.h"
#include "formats/scale.h"
#include "formats/writers.h"
#include "host/modules/modules.h"
#include "host/scan/scan_pictures.h"
#include "pc/dos_names.h"
#include "pc/machine.h"
#include "sys/console.h"
#include "sys/files.h"

namespace host {

namespace fs = std::filesystem;

namespace {

std::string upperStem(const std::string& hostName) {
  std::string stem = fs::path(hostName).stem().string();
  std::string out;
  for (char c : stem) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') out += c;
  }
  return out.empty() ? "PICTURE" : out;
}

bool isTaken(const std::string& name, const std::vector<std::string>& taken) {
  for (const std::string& t : taken)
    if (t == name) return true;
  return false;
}

sys::Result<fs::path> privateFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = (fs::path(base && *base ? base : "/tmp") / "tessaron-open-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return sys::failErrno("--open: cannot make a folder for the pictures");
  return fs::path(pattern);
}

}  // namespace

std::string dosNameFor(const std::string& hostName, const std::vector<std::string>& taken) {
  std::string base = upperStem(hostName);
  // A device name (CON, PRN, ...) is no file name on DOS.
  if (pc::dosNames::isDeviceName(base.substr(0, 8))) base = "_" + base;
  std::string name = base.substr(0, 8) + ".TIF";
  for (int n = 1; isTaken(name, taken) && n < 100000; ++n) {
    const std::string suffix = "~" + std::to_string(n);
    name = base.substr(0, 8 - suffix.size()) + suffix + ".TIF";
  }
  return name;
}

sys::Result<std::unique_ptr<OpenedPictures>> OpenedPictures::open(const std::vector<std::string>& files,
                                                                 std::optional<int> threshold,
                                                                 const std::map<char, fs::path>& drives,
                                                                 OpenCleaning cleaning) {
  std::unique_ptr<OpenedPictures> opened(new OpenedPictures(cleaning));
  // The editor's drive list offers A: to E:; the floppies and C: are the user's.
  for (char d = 'D'; d <= 'E' && !opened->drive_; ++d)
    if (!drives.count(d)) opened->drive_ = d;
  if (!opened->drive_) return sys::fail("--open: D: and E: are both mapped, and the editor's drive list offers no other");
  sys::Result<fs::path> folder = privateFolder();
  if (!folder) return folder.failure();
  opened->folder_ = std::move(*folder);
  if (const sys::Result<std::string> added = opened->add(files, threshold); !added) return added.failure();
  return opened;
}

sys::Result<std::vector<formats::Picture>> OpenedPictures::pagesOf(const std::string& file,
                                                                   const std::vector<std::string>& files,
                                                                   std::optional<int> threshold,
                                                                   std::vector<std::string>& notes) const {
  const OpenCleaning& cleaning = cleaning_;
  std::vector<formats::Picture> pages;
  if (cleaning.stitch && files.size() > 1) {
    // The pictures are strips of one page, put together first and named after the first.
    std::vector<formats::Picture> strips;
    for (const std::string& strip : files) {
      sys::Result<std::vector<formats::Picture>> read = readPictureFile(strip);
      if (!read) return read.failure("the strip " + strip + ": ");
      formats::makeLineArt(read->front(), threshold, formats::Halftone::threshold);
      strips.push_back(std::move(read->front()));
    }
    sys::Result<formats::Picture> stitched = stitchPictures(strips, files, false);
    if (!stitched) return stitched.failure();
    notes.push_back("--open " + file + ": " + std::to_string(files.size()) + " strips stitched into " +
                    std::to_string(stitched->width) + " x " + std::to_string(stitched->height) + " pixels");
    pages.push_back(std::move(stitched.value()));
  } else {
    // The pages before a break are opened, and the break is told.
    std::string brokenOff;
    sys::Result<std::vector<formats::Picture>> read = readPictureFile(file, &brokenOff);
    if (!read) return read.failure();
    pages = std::move(*read);
    if (!brokenOff.empty()) notes.push_back(formats::brokenOffLine(file, pages.size(), brokenOff));
  }
  for (formats::Picture& page : pages) {
    // A picture larger than the page is fitted to it, grey averaged before the
    // threshold, line art by area coverage.
    const double factor = formats::fitFactor(page.width, page.height, 1264, 1242);
    if (factor < 1) {
      sys::Result<formats::Picture> fitted = formats::scaled(page, factor);
      if (!fitted) return fitted.failure();
      notes.push_back("--open " + file + ": " + std::to_string(page.width) + " x " + std::to_string(page.height) +
                      " pixels, fitted to the page as " + std::to_string(fitted->width) + " x " +
                      std::to_string(fitted->height));
      page = std::move(fitted.value());
    }
    formats::makeLineArt(page, threshold, formats::Halftone::threshold);
    if (cleaning.deskew || cleaning.despeckle > 0) {
      const sys::Result<double> angle = cleanPage(page, cleaning.deskew, cleaning.despeckle);
      if (!angle) return angle.failure();
      if (cleaning.deskew) {
        char line[96];
        if (*angle == 0.0)
          std::snprintf(line, sizeof line, ": no clear skew, the page is left as it is");
        else
          std::snprintf(line, sizeof line, ": skew %.2f degrees (clockwise), turned straight", *angle);
        notes.push_back("--open " + file + line);
      }
    }
  }
  return pages;
}

sys::Result<std::string> OpenedPictures::add(const std::vector<std::string>& files, std::optional<int> threshold) {
  const std::size_t before = written_.size();
  // What this call wrote goes again when it fails: the drive is left as it was.
  auto undo = [&](sys::Failure failure) -> sys::Failure {
    for (std::size_t i = before; i < written_.size(); ++i) {
      std::error_code ec;
      fs::remove(written_[i].file, ec);
    }
    written_.resize(before);
    names_.resize(before);
    sources_.resize(before);
    return failure;
  };
  std::string firstReason;
  std::vector<std::string> notes;
  const std::vector<std::string> named =
      cleaning_.stitch && files.size() > 1 ? std::vector<std::string>{files.front()} : files;
  for (const std::string& file : named) {
    sys::Result<std::vector<formats::Picture>> pages = pagesOf(file, files, threshold, notes);
    if (!pages) {
      // The rest are offered all the same.
      const std::string reason = "--open " + file + ": " + pages.error();
      if (firstReason.empty()) firstReason = reason;
      notes.push_back(reason + "; skipped");
      continue;
    }
    for (std::size_t n = 0; n < pages->size(); ++n) {
      // NAME-1, NAME-2 ... as far as 8.3 takes them (dosNameFor cuts and numbers on).
      const std::string hostName =
          pages->size() == 1 ? file : fs::path(file).stem().string() + "-" + std::to_string(n + 1);
      const std::string name = dosNameFor(hostName, names_);
      const sys::Result<std::vector<uint8_t>> encoded =
          formats::encodeEditorFormat(formats::OutputFormat::tif, (*pages)[n], formats::WriteSettings{});
      if (!encoded) return undo(encoded.failure("--open " + file + ": "));
      const fs::path path = folder_ / name;
      if (!sys::writeWholeFile(path, encoded->data(), encoded->size()))
        return undo(sys::fail("--open " + file + ": cannot write " + path.string()));
      std::error_code ec;
      written_.push_back({path, fs::file_size(path, ec), fs::last_write_time(path, ec)});
      names_.push_back(name);
      sources_.push_back(file);
    }
  }
  // Nothing to offer: refused as one picture that cannot be opened always was.
  if (written_.size() == before) return undo(sys::fail(firstReason.empty() ? "--open: no picture" : firstReason));
  for (const std::string& note : notes) sys::printErr("tessaron: " + note + "\n");
  return summaryFrom(before);
}

OpenedPictures::~OpenedPictures() {
  std::error_code ec;
  for (const Written& w : written_) {
    const auto size = fs::file_size(w.file, ec);
    if (ec) continue;
    const auto time = fs::last_write_time(w.file, ec);
    if (!ec && size == w.size && time == w.time) fs::remove(w.file, ec);
  }
  if (folder_.empty()) return;
  if (!fs::remove(folder_, ec) && fs::exists(folder_, ec))
    sys::printErr(std::string("tessaron: ") + drive_ + ": (" + folder_.string() + ") is kept: it holds files saved there\n");
}

std::string OpenedPictures::summary() const { return summaryFrom(0); }

std::string OpenedPictures::summaryFrom(std::size_t first) const {
  std::string s = std::string(1, drive_) + ": holds ";
  for (std::size_t i = first; i < names_.size(); ++i) {
    if (i > first) s += ", ";
    s += names_[i] + " (from " + sources_[i] + ")";
  }
  return s;
}

sys::Result<OpenedFiles> openWhileRunning(std::unique_ptr<OpenedPictures>& opened, pc::Machine& machine,
                                          const std::vector<std::string>& files, std::optional<int> threshold) {
  if (!opened) {
    sys::Result<std::unique_ptr<OpenedPictures>> made = OpenedPictures::open(files, threshold, machine.config().drives);
    if (!made) return made.failure();
    opened = std::move(*made);
    machine.mapDrive(opened->drive(), opened->folder());
    return OpenedFiles{opened->drive(), opened->summary()};
  }
  sys::Result<std::string> summary = opened->add(files, threshold);
  if (!summary) return summary.failure();
  return OpenedFiles{opened->drive(), *summary};
}

}  // namespace host
