/*
 * Turns command-line inputs into output files, one job at a time. planJobs settles every output
 * name before work starts, so runJob needs no knowledge of the other jobs. runJob first tries the
 * short path through page memory when the target is an editor format and nothing is cropped;
 * otherwise, or when that path declines, the file's bytes go through readers, crop, size check and
 * thresholding to an encoder. Failures leave as exceptions, which the caller reports per input.
 */
#include "convert_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>

#include "convert/page_memory.h"
#include "convert/readers.h"
#include "convert_pdf.h"
#include "output_file.h"

namespace convert {

namespace {

// Folder and last extension are dropped: "in/scan.v2.png" gives "scan.v2". A leading dot is no
// extension, so ".scan" stays whole.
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

// NAME.EXT for page n of many: NAME-n.EXT.
std::string pageName(const std::string& output, std::size_t page) {
  // A dot counts only inside the last path component and not at its start: page 0 of
  // "out/scan.png" is "out/scan-1.png", while "v1.2/scan" becomes "v1.2/scan-1".
  const std::size_t slash = output.rfind('/');
  const std::size_t dot = output.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const std::string number = "-" + std::to_string(page + 1);
  return hasExtension ? output.substr(0, dot) + number + output.substr(dot) : output + number;
}

// One page in a one-page format, written as it is made.
void writeOne(const std::string& output, OutputFormat format, const Picture& page, const WriteSettings& settings,
              Replace replace) {
  // Editor formats stream into the sink as they are encoded; PNG and PBM are built whole in memory
  // and then written.
  if (isEditorFormat(format)) {
    writeOutputFile(
        output, [&](tess::ByteSink& sink) { encodeEditorFormat(format, page, settings, sink); }, replace);
    return;
  }
  writeOutputFile(output, format == OutputFormat::png ? encodePng(page) : encodePbm(page), replace);
}

// A raw PBM or an uncompressed one-bit TIFF that fits the page, into one of the
// editor's formats: the file is read into page memory at the page's place and its rows
// moved into the banks, so that the page is in memory once, not three times. Any other
// input comes back in `otherwise` for the readers.
bool convertInPageMemory(const Options& options, const Job& job, Replace replace, std::vector<uint8_t>& otherwise) {
  // True means the output is already written. False means nothing was written and `otherwise`
  // holds the complete input, so the caller need not read it again.
  if (job.input == "-") {
    otherwise = readFileBytes(job.input);
    return false;
  }
  const int fd = ::open(job.input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Error(std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw Error(std::strerror(errno));
  // The read below relies on a size known beforehand that fits the span, which rules out pipes,
  // devices and larger files.
  if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > pageFileBytes) {
    otherwise = readFileBytes(job.input);
    return false;
  }
  auto memory = std::make_unique<pc::Memory>();
  uint8_t* at = memory->span(pageStart, pageFileBytes);
  // From here on `size`, the count really read, bounds the rows; the file may have shrunk since
  // fstat.
  const std::size_t size = readUpTo(fd, at, static_cast<std::size_t>(st.st_size));
  const std::span<const uint8_t> bytes(at, size);
  const std::optional<RawRows> rows = rawRowsOf(bytes);
  if (!rows || rows->width > tess::page::width || rows->height > tess::page::height) {
    // The bytes must be copied out because `memory` is freed on return. An oversized picture also
    // goes this way, so that runJob words the error.
    otherwise.assign(bytes.begin(), bytes.end());
    return false;
  }
  // The rows move within the memory that holds the file, so `bytes` must not be used as the file's
  // contents after this call.
  const tess::PageRect rect = placeFileRows(*memory, *rows, size);
  writeOutputFile(
      job.output,
      [&](tess::ByteSink& sink) {
        encodePlacedPage(*options.format, *memory, rect, rows->pageTag, options.settings, sink);
      },
      replace);
  return true;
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
  for (const std::string& input : options.inputs) {
    const std::string output = dir + baseName(input) + extensionOf(*options.format);
    // The first input keeps the name: with "a/scan.png" and "b/scan.pbm" the second is refused.
    // Otherwise two threads could write the same file, and --force would let one result replace
    // the other.
    if (!taken.insert(output).second) {
      plan.refused.push_back(input + ": another input is also written to " + output);
      continue;
    }
    plan.jobs.push_back({input, output});
  }
  return plan;
}

void runJob(const Options& options, const Job& job) {
  const OutputFormat format = *options.format;
  const Replace replace = options.force ? Replace::replace : Replace::keep;
  std::vector<uint8_t> file;
  // The short path converts whole files only, so a crop needs the readers.
  if (isEditorFormat(format) && !options.crop) {
    if (convertInPageMemory(options, job, replace, file)) return;
  } else {
    file = readFileBytes(job.input);
  }
  std::vector<Picture> pages = readPictures(std::move(file));
  for (Picture& page : pages) {
    // Cropping comes before the size check, so part of a large scan can be converted, and before
    // thresholding, so an automatic threshold sees only the part kept.
    if (options.crop) page = cropped(page, options.crop->x, options.crop->y, options.crop->width, options.crop->height);
    if (page.width > 1264 || page.height > 1242)
      throw Error("the picture is " + std::to_string(page.width) + " x " + std::to_string(page.height) +
                  " pixels, larger than the page (1264 x 1242); --crop X,Y,W,H converts a part of it");
    makeLineArt(page, options.threshold, options.halftone);
  }
  if (holdsManyPages(format)) {
    // Anything that holds many pages and is not PDF is written as G4 TIFF; a new multi-page format
    // needs its own branch here.
    writeOutputFile(job.output, format == OutputFormat::pdf ? encodePdf(pages) : encodeG4Tiff(pages), replace);
    return;
  }
  if (pages.size() == 1) {
    writeOne(job.output, format, pages[0], options.settings, replace);
    return;
  }
  if (job.output == "-") {
    // netpbm streams hold pictures one after another; the other formats hold one.
    if (format != OutputFormat::pbm)
      throw Error(std::to_string(pages.size()) + " pages do not fit one " + extensionOf(format) +
                  " file on standard output (pbm, g4 and pdf hold them)");
    std::vector<uint8_t> all;
    for (const Picture& page : pages) {
      const std::vector<uint8_t> one = encodePbm(page);
      all.insert(all.end(), one.begin(), one.end());
    }
    writeOutputFile("-", all, replace);
    return;
  }
  // Each page is a separate write: if page 3 throws, the files of pages 1 and 2 remain.
  for (std::size_t n = 0; n < pages.size(); ++n)
    writeOne(pageName(job.output, n), format, pages[n], options.settings, replace);
}

}  // namespace convert
