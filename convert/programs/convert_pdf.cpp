/*
 * Wraps each line-art page as an image on paper of matching size and has the virtual printer's
 * writer produce the PDF.
 */
#include "convert_pdf.h"

#include <cmath>

#include "convert/writers.h"
#include "host/virtual_printer_pdf.h"

namespace convert {

std::vector<uint8_t> encodePdf(const std::vector<Picture>& pages) {
  std::vector<host::vprint::PdfPage> pdf;
  for (const Picture& p : pages) {
    // Empty bits mean the page is still grey; makeLineArt has to come first.
    if (p.bits.empty()) throw Error("no line art to write");
    host::vprint::PageImage image;
    image.dpiX = static_cast<int>(std::lround(dpiOrDefault(p.dpiX)));
    image.dpiY = static_cast<int>(std::lround(dpiOrDefault(p.dpiY)));
    image.width = p.width;
    image.height = p.height;
    // Pixels over dots per inch: 600 pixels at 300 give 2 * unitsPerInch. Widening first keeps the
    // product from overflowing int.
    image.paper.width = static_cast<int64_t>(p.width) * host::vprint::unitsPerInch / image.dpiX;
    image.paper.height = static_cast<int64_t>(p.height) * host::vprint::unitsPerInch / image.dpiY;
    image.rows = p.bits;
    image.blank = false;
    pdf.push_back(host::vprint::pdfPage(image));
  }
  const std::string bytes = host::vprint::pdfBytes(pdf);
  return {bytes.begin(), bytes.end()};
}

}  // namespace convert
