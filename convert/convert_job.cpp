#include "convert_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "document_job.h"
#include "formats/page_memory.h"
#include "formats/pdf/pdf_writer.h"
#include "formats/readers.h"
#include "output_file.h"
#include "sys/files.h"

namespace convert {

namespace {

std::string baseName(const std::string& path) {
  if (path == "-") return "stdin";
  std::string name = path;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  return name;
}

}  // namespace

std::string pageName(const std::string& output, std::size_t page) {
  const std::size_t slash = output.rfind('/');
  const std::size_t dot = output.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const std::string number = "-" + std::to_string(page + 1);
  return hasExtension ? output.substr(0, dot) + number + output.substr(dot) : output + number;
}

namespace {

// The input's name without its folder, its extension kept (--keep-ext).
std::string nameWithExtension(const std::string& path) {
  std::string name = path;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// One page in a one-page format, written as it is made.
sys::Status writeOne(const std::string& output, formats::OutputFormat format, const formats::Picture& page,
                     const formats::WriteSettings& settings, Replace replace) {
  if (formats::isEditorFormat(format)) {
    return writeOutputFile(
        output,
        [&](tess::ByteSink& sink) { return formats::encodeEditorFormat(format, page, settings, sink); },
        replace);
  }
  const sys::Result<std::vector<uint8_t>> bytes =
      format == formats::OutputFormat::png ? formats::encodePng(page) : formats::encodePbm(page);
  if (!bytes) return bytes.failure();
  return writeOutputFile(output, *bytes, replace);
}

// A raw PBM or an uncompressed one-bit TIFF that fits the page, into one of the
// editor's formats: the file is read into page memory at the page's place and its rows
// moved into the banks, so that the page is in memory once, not three times. Any other
// input comes back in `otherwise` for the readers, and the result is false.
sys::Result<bool> convertInPageMemory(const Options& options, const Job& job, Replace replace,
                                      std::vector<uint8_t>& otherwise) {
  auto readWhole = [&]() -> sys::Result<bool> {
    sys::Result<std::vector<uint8_t>> bytes = sys::readFileBytes(job.input, formats::maxFileBytes);
    if (!bytes) return bytes.failure();
    otherwise = std::move(bytes.value());
    return false;
  };
  if (job.input == "-") return readWhole();
  const int fd = ::open(job.input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return sys::fail(std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return sys::fail(std::strerror(errno));
  if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > formats::pageFileBytes)
    return readWhole();
  auto memory = std::make_unique<pc::Memory>();
  uint8_t* at = memory->span(formats::pageStart, formats::pageFileBytes);
  const sys::Result<std::size_t> size = sys::readUpTo(fd, at, static_cast<std::size_t>(st.st_size));
  if (!size) return size.failure();
  const std::span<const uint8_t> bytes(at, *size);
  const std::optional<formats::RawRows> rows = formats::rawRowsOf(bytes);
  if (!rows || rows->width > tess::page::width || rows->height > tess::page::height) {
    otherwise.assign(bytes.begin(), bytes.end());
    return false;
  }
  const sys::Result<tess::PageRect> rect = formats::placeFileRows(*memory, *rows, *size);
  if (!rect) return rect.failure();
  const sys::Status written = writeOutputFile(
      job.output,
      [&](tess::ByteSink& sink) {
        return formats::encodePlacedPage(*options.format, *memory, *rect, rows->pageTag, options.settings,
                                         sink);
      },
      replace);
  if (!written) return written.failure();
  return true;
}

// A part of a raw PBM file, read by its rows alone: a large picture cropped to the page
// costs the page, not the picture. Nothing when the input is anything else (standard
// input, another format, a header this cannot take whole): the readers then take it.
sys::Result<std::optional<formats::Picture>> cropOfRawRows(const Options& options, const Job& job,
                                                           std::vector<std::string>& notes) {
  const std::optional<formats::Picture> none;
  if (job.input == "-") return none;
  const int fd = ::open(job.input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return none;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > formats::maxFileBytes)
    return none;
  const std::size_t fileSize = static_cast<std::size_t>(st.st_size);
  auto readAt = [fd](std::size_t offset, uint8_t* out, std::size_t count) {
    while (count > 0) {
      const ssize_t got = ::pread(fd, out, count, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      out += got;
      offset += static_cast<std::size_t>(got);
      count -= static_cast<std::size_t>(got);
    }
    return true;
  };
  uint8_t head[4096];
  const std::size_t headSize = std::min(sizeof head, fileSize);
  if (!readAt(0, head, headSize)) return none;
  const std::optional<formats::RawRows> rows = formats::rawPbmRows(std::span<const uint8_t>(head, headSize), fileSize);
  if (!rows) return none;
  const Crop& crop = *options.crop;
  const sys::Result<Part> part = partWithin(rows->width, rows->height, crop.x, crop.y, crop.width, crop.height, notes);
  if (!part) return part.failure();
  sys::Result<formats::Picture> picture =
      formats::croppedRows(*rows, readAt, part->x, part->y, part->width, part->height);
  if (!picture) return picture.failure();
  return std::optional<formats::Picture>(std::move(picture.value()));
}

sys::Failure largerThanThePage(long width, long height) {
  return sys::fail("the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels, larger than the page (1264 x 1242); --crop X,Y,W,H converts a part of it");
}

}  // namespace

Plan planJobs(const Options& options) {
  Plan plan;
  if (options.outputDir.empty()) {
    plan.jobs.push_back({options.inputs[0], options.output});
    return plan;
  }
  std::set<std::string> taken;
  std::string dir = options.outputDir;
  if (dir.back() != '/') dir += '/';
  std::map<std::string, int> named;
  if (options.batch.keepExt)
    for (const std::string& input : options.inputs) ++named[baseName(input)];
  for (std::size_t i = 0; i < options.inputs.size(); ++i) {
    const std::string& input = options.inputs[i];
    const std::string stem = named[baseName(input)] > 1 ? nameWithExtension(input) : baseName(input);
    const std::string extension = !options.text                       ? formats::extensionOf(*options.format)
                                  : options.text == TextOutput::txt ? ".txt"
                                                                    : ".hocr";
    const std::string output = dir + stem + extension;
    const bool free = taken.insert(output).second;
    if (!options.batch.inShard(i)) continue;
    if (!free) {
      plan.refused.push_back(input + ": another input is also written to " + output);
      continue;
    }
    plan.jobs.push_back({input, output});
  }
  return plan;
}

sys::Status runJob(const Options& options, const Job& job, JobNotes* notesOut) {
  JobNotes unused;
  JobNotes& notes = notesOut ? *notesOut : unused;
  if (options.ocr) return runOcrJob(options, job);
  const formats::OutputFormat format = *options.format;
  const Replace replace = options.force ? Replace::replace : Replace::keep;
  if (options.crop) {
    sys::Result<std::optional<formats::Picture>> part = cropOfRawRows(options, job, notes.notes);
    if (!part) return part.failure();
    if (*part) {
      std::vector<formats::Picture> pages;
      pages.push_back(std::move(**part));
      return convertPages(options, job.output, pages, notes, false);
    }
  }
  std::vector<uint8_t> file;
  if (formats::isEditorFormat(format) && !options.crop && !options.doc.cleans() && !options.doc.scale) {
    const sys::Result<bool> done = convertInPageMemory(options, job, replace, file);
    if (!done) return done.failure();
    if (*done) {
      notes.pages = 1;
      notes.outputs.push_back(job.output);
      return {};
    }
  } else {
    sys::Result<std::vector<uint8_t>> bytes = sys::readFileBytes(job.input, formats::maxFileBytes);
    if (!bytes) return bytes.failure();
    file = std::move(bytes.value());
  }
  // Refused by its header before a picture of any size is decoded, unless a part of it or
  // a smaller one is asked for.
  if (const auto declared = formats::declaredSize(file);
      declared && !options.crop && !options.doc.fit && !options.doc.scale &&
      (declared->width > 1264 || declared->height > 1242))
    return largerThanThePage(declared->width, declared->height);
  std::string brokenOff;
  sys::Result<std::vector<formats::Picture>> read = formats::readPictures(std::move(file), &brokenOff);
  if (!read) return read.failure();
  if (!brokenOff.empty()) {
    notes.lines.push_back(
        formats::brokenOffLine(job.input == "-" ? "standard input" : job.input, read->size(), brokenOff));
    notes.incomplete = true;
  }
  return convertPages(options, job.output, *read, notes);
}

sys::Status convertPages(const Options& options, const std::string& output, std::vector<formats::Picture>& pages,
                         JobNotes& notes) {
  return convertPages(options, output, pages, notes, options.crop.has_value());
}

sys::Status convertPages(const Options& options, const std::string& output, std::vector<formats::Picture>& pages,
                         JobNotes& notes, bool crop) {
  const formats::OutputFormat format = *options.format;
  const Replace replace = options.force ? Replace::replace : Replace::keep;
  const Job job{"", output};
  for (formats::Picture& page : pages) {
    if (crop) {
      sys::Result<formats::Picture> part = cropWithin(page, options.crop->x, options.crop->y, options.crop->width,
                                                      options.crop->height, notes.notes);
      if (!part) return part.failure();
      page = std::move(part.value());
    }
    if (const sys::Status sized = resize(page, options.doc, 1264, 1242, notes.notes); !sized) return sized;
    if (page.width > 1264 || page.height > 1242) return largerThanThePage(page.width, page.height);
    formats::makeLineArt(page, options.threshold, options.halftone);
    const sys::Result<std::optional<double>> angle = clean(page, options.doc);
    if (!angle) return angle.failure();
    if (*angle) notes.angles.push_back(**angle);
  }
  notes.pages = pages.size();
  if (formats::holdsManyPages(format)) {
    std::vector<std::string> pdfNotes;
    const sys::Result<std::vector<uint8_t>> bytes = format == formats::OutputFormat::pdf
                                                        ? formats::encodePdf(pages, &pdfNotes)
                                                        : formats::encodeG4Tiff(pages);
    if (!bytes) return bytes.failure();
    for (const std::string& note : pdfNotes) notes.notes.push_back(note);
    notes.outputs.push_back(job.output);
    return writeOutputFile(job.output, *bytes, replace);
  }
  if (pages.size() == 1) {
    notes.outputs.push_back(job.output);
    return writeOne(job.output, format, pages[0], options.settings, replace);
  }
  if (job.output == "-") {
    // netpbm streams hold pictures one after another; the other formats hold one.
    if (format != formats::OutputFormat::pbm)
      return sys::fail(std::to_string(pages.size()) + " pages do not fit one " +
                       formats::extensionOf(format) + " file on standard output (pbm, g4 and pdf hold them)");
    std::vector<uint8_t> all;
    for (const formats::Picture& page : pages) {
      const sys::Result<std::vector<uint8_t>> one = formats::encodePbm(page);
      if (!one) return one.failure();
      all.insert(all.end(), one->begin(), one->end());
    }
    notes.outputs.push_back("-");
    return writeOutputFile("-", all, replace);
  }
  for (std::size_t n = 0; n < pages.size(); ++n) notes.outputs.push_back(pageName(job.output, n));
  for (std::size_t n = pages.size(); n-- > 0;)
    if (const sys::Status written = writeOne(notes.outputs[n], format, pages[n], options.settings, replace);
        !written)
      return written;
  return {};
}

}  // namespace convert
