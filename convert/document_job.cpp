#include "document_job.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "formats/g4/g4_strip.h"
#include "formats/lineart.h"
#include "formats/pdf/document_pdf.h"
#include "formats/readers.h"
#include "formats/writers.h"
#include "output_file.h"
#include "sys/files.h"
#include "text_reader.h"

namespace convert {

namespace {

// A page on its way into the document: its line art and, for OCR, the grey picture it
// was made from, which Tesseract reads better than the threshold's result.
struct PageWork {
  formats::Picture page;
  formats::Picture grey;
  formats::DocumentPage pdf;
  PageText text;
};

// Runs work(i) for i from 0 to count - 1 on up to `threads` threads; the first failure
// (by index) is the result.
sys::Status inParallel(std::size_t count, int threads, const std::function<sys::Status(std::size_t)>& work) {
  std::vector<sys::Status> results(count);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  auto run = [&]() {
    for (std::size_t i; !failed && (i = next.fetch_add(1)) < count;) {
      results[i] = work(i);
      if (!results[i]) failed = true;
    }
  };
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(1, threads)), count);
  if (n <= 1) {
    run();
  } else {
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < n; ++t) pool.emplace_back(run);
    for (std::thread& t : pool) t.join();
  }
  for (const sys::Status& r : results)
    if (!r) return r;
  return {};
}

std::string inputName(const std::string& input) { return input == "-" ? "standard input" : input; }

sys::Result<std::vector<PageWork>> readInput(const Options& options, const std::string& input, bool pdf) {
  sys::Result<std::vector<uint8_t>> bytes = sys::readFileBytes(input, formats::maxFileBytes);
  if (!bytes) return bytes.failure();
  // A G4 TIFF page as a PDF file wants it goes in as it is, once checked, as a scanner
  // or an archive has it: no page to make, nothing to code again.
  if (pdf && !options.ocr && !options.crop)
    if (std::optional<formats::G4Page> g4 = formats::g4PageOf(*bytes)) {
      std::vector<PageWork> pages(1);
      formats::DocumentPage& sheet = pages[0].pdf;
      sheet.width = g4->width;
      sheet.height = g4->height;
      sheet.dpiX = g4->dpiX;
      sheet.dpiY = g4->dpiY;
      sheet.g4 = std::move(g4->strip);
      return pages;
    }
  sys::Result<std::vector<formats::Picture>> read = formats::readPictures(std::move(bytes.value()));
  if (!read) return read.failure();
  std::vector<PageWork> pages;
  for (formats::Picture& picture : *read) {
    PageWork work;
    if (options.crop) {
      sys::Result<formats::Picture> part = formats::cropped(picture, options.crop->x, options.crop->y,
                                                            options.crop->width, options.crop->height);
      if (!part) return part.failure();
      picture = std::move(part.value());
    }
    if (options.ocr && picture.isGrey()) work.grey = picture;
    formats::makeLineArt(picture, options.threshold, options.halftone);
    work.page = std::move(picture);
    pages.push_back(std::move(work));
  }
  return pages;
}

// Reads the text (with --ocr) and makes the page's G4 image for a PDF file; the
// pictures are let go as soon as nothing needs them.
sys::Status finishPage(const Options& options, PageWork& work, int index, bool pdf, bool keepLineArt,
                       std::vector<uint8_t>& font, std::mutex& fontLock) {
  if (options.ocr) {
    sys::Result<TextReader*> reader = threadTextReader(options.languages);
    if (!reader) return reader.failure();
    const unsigned parts = options.text == TextOutput::txt ? plainText : options.text ? hocrText : textLines;
    sys::Result<PageText> text =
        (*reader)->read(work.grey.grey.empty() ? work.page : work.grey, index, parts);
    if (!text) return text.failure();
    work.text = std::move(text.value());
    formats::Picture().grey.swap(work.grey.grey);
    std::lock_guard<std::mutex> lock(fontLock);
    if (font.empty()) font = (*reader)->pdfFont();
  }
  if (pdf && work.pdf.g4.empty()) {
    sys::Result<std::vector<uint8_t>> g4 = formats::encodeG4Strip(work.page);
    if (!g4) return g4.failure();
    work.pdf.width = work.page.width;
    work.pdf.height = work.page.height;
    work.pdf.dpiX = work.page.dpiX;
    work.pdf.dpiY = work.page.dpiY;
    work.pdf.g4 = std::move(g4.value());
    work.pdf.lines = std::move(work.text.lines);
  }
  if (!keepLineArt) std::vector<uint8_t>().swap(work.page.bits);
  return {};
}

std::string hocrDocument(const std::vector<PageWork>& pages, const std::string& system) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
      "    \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\n"
      " <head>\n  <title></title>\n"
      "  <meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\"/>\n"
      "  <meta name=\"ocr-system\" content=\"" +
      system +
      "\"/>\n"
      "  <meta name=\"ocr-capabilities\" content=\"ocr_page ocr_carea ocr_par ocr_line ocrx_word "
      "ocrp_wconf\"/>\n"
      " </head>\n <body>\n";
  for (const PageWork& p : pages) out += p.text.hocr;
  out += " </body>\n</html>\n";
  return out;
}

// Every page of the inputs, in their order, into `output`.
sys::Status writeDocument(const Options& options, const std::vector<std::string>& inputs,
                          const std::string& output, int threads) {
  const bool pdf = !options.text && options.format == formats::OutputFormat::pdf;
  const bool tiff = !options.text && !pdf;
  std::vector<std::vector<PageWork>> read(inputs.size());
  const sys::Status readAll = inParallel(inputs.size(), threads, [&](std::size_t i) -> sys::Status {
    sys::Result<std::vector<PageWork>> pages = readInput(options, inputs[i], pdf);
    if (!pages) return sys::fail(inputName(inputs[i]) + ": " + pages.error());
    read[i] = std::move(pages.value());
    return {};
  });
  if (!readAll) return readAll;
  std::vector<PageWork> pages;
  std::vector<std::string> from;  // the input of each page, for its messages
  for (std::size_t i = 0; i < read.size(); ++i)
    for (PageWork& p : read[i]) {
      pages.push_back(std::move(p));
      from.push_back(inputs[i]);
    }
  read.clear();
  std::vector<uint8_t> font;
  std::mutex fontLock;
  const sys::Status made = inParallel(pages.size(), threads, [&](std::size_t i) -> sys::Status {
    const sys::Status done = finishPage(options, pages[i], static_cast<int>(i), pdf, tiff, font, fontLock);
    if (!done) return sys::fail(inputName(from[i]) + ": " + done.error());
    return {};
  });
  if (!made) return made;
  const Replace replace = options.force ? Replace::replace : Replace::keep;
  if (options.text == TextOutput::txt) {
    // Each page's text ends with a form feed, as Tesseract's own text files do.
    std::string all;
    for (const PageWork& p : pages) all += p.text.text + "\f";
    return writeOutputFile(output, std::vector<uint8_t>(all.begin(), all.end()), replace);
  }
  if (options.text == TextOutput::hocr) {
    sys::Result<TextReader*> reader = threadTextReader(options.languages);
    const std::string system = reader ? (*reader)->systemName() : "tesseract";
    const std::string all = hocrDocument(pages, system);
    return writeOutputFile(output, std::vector<uint8_t>(all.begin(), all.end()), replace);
  }
  if (pdf) {
    std::vector<formats::DocumentPage> sheets;
    sheets.reserve(pages.size());
    for (PageWork& p : pages) sheets.push_back(std::move(p.pdf));
    const std::string bytes = formats::documentPdfBytes(sheets, font);
    return writeOutputFile(output, std::vector<uint8_t>(bytes.begin(), bytes.end()), replace);
  }
  std::vector<formats::Picture> lineArt;
  lineArt.reserve(pages.size());
  for (PageWork& p : pages) lineArt.push_back(std::move(p.page));
  const sys::Result<std::vector<uint8_t>> bytes = formats::encodeG4Tiff(lineArt);
  if (!bytes) return bytes.failure();
  return writeOutputFile(output, *bytes, replace);
}

}  // namespace

sys::Status runBundle(const Options& options) {
  return writeDocument(options, options.inputs, options.output, options.jobs);
}

sys::Status runOcrJob(const Options& options, const Job& job) {
  const sys::Status done = writeDocument(options, {job.input}, job.output, 1);
  if (done) return done;
  // The reasons of a single input do not name it: the batch puts it in front.
  const std::string prefix = inputName(job.input) + ": ";
  if (done.error().rfind(prefix, 0) == 0) return sys::fail(done.error().substr(prefix.size()));
  return done;
}

}  // namespace convert
