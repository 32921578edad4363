#include "formats/pdf/pdf_writer.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "formats/writers.h"
#include "sys/replace_file.h"

namespace formats {

namespace fs = std::filesystem;

sys::Result<PdfPage> pdfPage(double widthPoints, double heightPoints, int width, int height,
                             std::span<const uint8_t> rows) {
  PdfPage p;
  p.widthPoints = widthPoints;
  p.heightPoints = heightPoints;
  p.width = width;
  p.height = height;
  sys::Result<std::vector<uint8_t>> image = flateRows(rows);
  if (!image) return image.failure();
  p.image = std::move(image.value());
  return p;
}

// Objects: 1 catalogue, 2 page tree, then page, contents and image of each page.
std::string pdfBytes(const std::vector<PdfPage>& pages) {
  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  auto object = [&](const std::string& body) {
    offsets.push_back(out.size());
    out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  char buf[256];
  object("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (std::size_t i = 0; i < pages.size(); ++i) kids += std::to_string(3 + 3 * i) + " 0 R ";
  object("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const PdfPage& p = pages[i];
    const std::size_t page = 3 + 3 * i;
    std::snprintf(
        buf, sizeof buf,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.2f %.2f] /Resources << /XObject << /Im0 %zu 0 R "
        ">> >> /Contents %zu 0 R >>",
        p.widthPoints, p.heightPoints, page + 2, page + 1);
    object(buf);
    std::snprintf(buf, sizeof buf, "q %.2f 0 0 %.2f 0 0 cm /Im0 Do Q", p.widthPoints, p.heightPoints);
    const std::string contents = buf;
    object("<< /Length " + std::to_string(contents.size()) + " >>\nstream\n" + contents + "\nendstream");
    std::snprintf(buf, sizeof buf,
                  "<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray "
                  "/BitsPerComponent 1 /Filter /FlateDecode /Length %zu >>\nstream\n",
                  p.width, p.height, p.image.size());
    object(buf + std::string(p.image.begin(), p.image.end()) + "\nendstream");
  }
  appendPdfEnd(out, offsets);
  return out;
}

void appendPdfEnd(std::string& out, const std::vector<std::size_t>& offsets) {
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  char line[32];
  for (std::size_t o : offsets) {
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
}

sys::Status writePdf(const fs::path& file, const std::vector<PdfPage>& pages) {
  const std::string bytes = pdfBytes(pages);
  return sys::replaceFile(file, bytes.data(), bytes.size());
}

namespace {

constexpr int64_t unitsPerInch = 10800;

// The resolution rounded to whole dots an inch, as the printer has it, when a sheet of
// `pixels` can be measured at it: at least one dot an inch, and at least one unit long.
std::optional<int64_t> wholeDpi(double dpi, int pixels) {
  // Beyond this no picture the readers take is a unit long; the bound keeps the
  // rounding in range.
  constexpr double finest = static_cast<double>(unitsPerInch) * maxSide;
  if (!(dpi >= 0.5 && dpi <= finest)) return std::nullopt;
  const int64_t whole = std::llround(dpi);
  if (whole < 1 || static_cast<int64_t>(pixels) * unitsPerInch / whole < 1) return std::nullopt;
  return whole;
}

std::string dpiText(double dpi) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", dpi);
  return text;
}

}  // namespace

// The sheet is measured as the virtual printer measures paper, in whole units of 1/10800
// inch, so that a picture and a printed page of the same size make the same page.
sys::Result<std::vector<uint8_t>> encodePdf(const std::vector<Picture>& pages,
                                            std::vector<std::string>* notes) {
  std::vector<PdfPage> pdf;
  for (const Picture& p : pages) {
    if (p.bits.empty()) return sys::fail("no line art to write");
    std::optional<int64_t> dpiX = wholeDpi(dpiOrDefault(p.dpiX), p.width);
    std::optional<int64_t> dpiY = wholeDpi(dpiOrDefault(p.dpiY), p.height);
    if (!dpiX || !dpiY) {
      // Both sides at the default, so that the page keeps its shape.
      if (notes)
        notes->push_back("page " + std::to_string(pdf.size() + 1) + ": no sheet at " + dpiText(p.dpiX) +
                         " x " + dpiText(p.dpiY) + " dpi; made at " + dpiText(defaultDpi) + " dpi");
      dpiX = dpiY = static_cast<int64_t>(defaultDpi);
    }
    const int64_t paperWidth = static_cast<int64_t>(p.width) * unitsPerInch / *dpiX;
    const int64_t paperHeight = static_cast<int64_t>(p.height) * unitsPerInch / *dpiY;
    sys::Result<PdfPage> page =
        pdfPage(static_cast<double>(paperWidth) * 72.0 / unitsPerInch,
                static_cast<double>(paperHeight) * 72.0 / unitsPerInch, p.width, p.height, p.bits);
    if (!page) return page.failure();
    pdf.push_back(std::move(page.value()));
  }
  const std::string bytes = pdfBytes(pdf);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace formats
