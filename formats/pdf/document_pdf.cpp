#include "formats/pdf/document_pdf.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "formats/pdf/pdf_writer.h"
#include "formats/writers.h"

namespace formats {

double documentDpi(double dpi) { return dpi >= 0.5 ? dpi : defaultDpi; }

namespace {

// Every glyph of the text font is half an em wide; a word is stretched (Tz) to its box.
constexpr double glyphWidth = 0.5;

// A character beyond the first plane takes a code of its own from the surrogates' range,
// which no character uses alone; the ToUnicode map names what each stands for.
constexpr unsigned firstExtraCode = 0xD800, lastExtraCode = 0xDFFF;
using ExtraCodes = std::map<unsigned, unsigned>;  // character -> code

// UTF-8 to the font's two-byte codes, in hex: a character of the first plane is its own
// code. A broken sequence becomes U+FFFD, and so does a character beyond the first
// plane when the codes for them are all taken.
std::string utf16Hex(const std::string& text, std::size_t& units, ExtraCodes& extraCodes) {
  std::string hex;
  char buf[8];
  auto unit = [&](unsigned u) {
    std::snprintf(buf, sizeof buf, "%04X", u);
    hex += buf;
    ++units;
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    unsigned code = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = extra >= 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + static_cast<std::size_t>(k) >= text.size()) {
        ok = false;
        break;
      }
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) ok = false;
      code = (code << 6) | (next & 0x3F);
    }
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    if (!ok || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) code = 0xFFFD;
    if (code < 0x20) continue;
    if (code >= 0x10000) {
      auto at = extraCodes.find(code);
      if (at == extraCodes.end() && extraCodes.size() <= lastExtraCode - firstExtraCode)
        at = extraCodes.emplace(code, firstExtraCode + static_cast<unsigned>(extraCodes.size())).first;
      unit(at == extraCodes.end() ? 0xFFFD : at->second);
    } else {
      unit(code);
    }
  }
  return hex;
}

// The invisible text (rendering mode 3) of a page, each word on its line's baseline
// and stretched over its box; a space closes every word but a line's last, so that
// text taken out of the file keeps its words apart.
std::string textLayer(const DocumentPage& page, double sx, double sy, ExtraCodes& extra) {
  std::string out = "BT 3 Tr\n";
  char buf[160];
  for (const TextLine& line : page.lines) {
    const double size = std::max(1.0, (line.box.bottom - line.box.top) * sy);
    const double baseY = (page.height - line.baseline) * sy;
    for (std::size_t w = 0; w < line.words.size(); ++w) {
      const TextWord& word = line.words[w];
      const bool last = w + 1 == line.words.size();
      std::size_t units = 0;
      std::string hex = utf16Hex(word.text, units, extra);
      if (units == 0) continue;
      // The word and its space reach the next word.
      const int right = last ? word.box.right : std::max(word.box.right, line.words[w + 1].box.left);
      if (!last) {
        hex += "0020";
        ++units;
      }
      const double width = std::max(1, right - word.box.left) * sx;
      const double stretch = 100.0 * width / (static_cast<double>(units) * glyphWidth * size);
      std::snprintf(buf, sizeof buf, "/F1 %.2f Tf %.2f Tz 1 0 0 1 %.2f %.2f Tm <", size, stretch,
                    word.box.left * sx, baseY);
      out += buf;
      out += hex;
      out += "> Tj\n";
    }
  }
  out += "ET\n";
  return out;
}

}  // namespace

// Objects: 1 catalogue, 2 page tree, 3 to 7 the text font (when any page has text),
// then page, contents and image of each page.
std::string documentPdfBytes(const std::vector<DocumentPage>& pages, std::span<const uint8_t> font) {
  std::string out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  auto object = [&](const std::string& body) {
    offsets.push_back(out.size());
    out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  auto stream = [&](const std::string& dictionary, const std::string& data) {
    offsets.push_back(out.size());
    out += std::to_string(offsets.size()) + " 0 obj\n<< " + dictionary + " /Length " +
           std::to_string(data.size()) + " >>\nstream\n";
    out += data;
    out += "\nendstream\nendobj\n";
  };
  const bool anyText =
      std::any_of(pages.begin(), pages.end(), [](const DocumentPage& p) { return !p.lines.empty(); });
  // The pages' contents first: the text font's map needs every character beyond the
  // first plane that they use.
  ExtraCodes extra;
  std::vector<std::string> contents;
  char buf[320];
  for (const DocumentPage& p : pages) {
    const double widthPoints = p.width * 72.0 / documentDpi(p.dpiX);
    const double heightPoints = p.height * 72.0 / documentDpi(p.dpiY);
    std::snprintf(buf, sizeof buf, "q %.4f 0 0 %.4f 0 0 cm /Im0 Do Q\n", widthPoints, heightPoints);
    contents.emplace_back(buf);
    if (!p.lines.empty())
      contents.back() += textLayer(p, 72.0 / documentDpi(p.dpiX), 72.0 / documentDpi(p.dpiY), extra);
  }
  const std::size_t first = anyText ? 8 : 3;
  object("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (std::size_t i = 0; i < pages.size(); ++i) kids += std::to_string(first + 3 * i) + " 0 R ";
  object("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  if (anyText) {
    object(
        "<< /Type /Font /Subtype /Type0 /BaseFont /GlyphLessFont /Encoding /Identity-H "
        "/DescendantFonts [4 0 R] /ToUnicode 5 0 R >>");
    object(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /GlyphLessFont "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
        "/FontDescriptor 6 0 R /CIDToGIDMap /Identity /DW 500 >>");
    // Every code stands for the UTF-16 unit of the same value, but for the surrogates'
    // range, whose codes stand for the characters beyond the first plane.
    std::string map;
    for (const auto& [character, code] : extra) {
      const unsigned c = character - 0x10000;
      std::snprintf(buf, sizeof buf, "<%04X> <%04X%04X>\n", code, 0xD800 + (c >> 10), 0xDC00 + (c & 0x3FF));
      map += buf;
    }
    if (!map.empty()) map = std::to_string(extra.size()) + " beginbfchar\n" + map + "endbfchar\n";
    stream("",
           "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
           "2 beginbfrange\n<0000> <D7FF> <0000>\n<E000> <FFFF> <E000>\nendbfrange\n" +
               map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend");
    object(std::string("<< /Type /FontDescriptor /FontName /GlyphLessFont /Flags 5 /FontBBox [0 0 500 1000] "
                       "/ItalicAngle 0 /Ascent 1000 /Descent -1 /CapHeight 1000 /StemV 80") +
           (font.empty() ? "" : " /FontFile2 7 0 R") + " >>");
    stream("/Length1 " + std::to_string(font.size()), std::string(font.begin(), font.end()));
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const DocumentPage& p = pages[i];
    const std::size_t page = first + 3 * i;
    const double widthPoints = p.width * 72.0 / documentDpi(p.dpiX);
    const double heightPoints = p.height * 72.0 / documentDpi(p.dpiY);
    std::snprintf(
        buf, sizeof buf,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.4f %.4f] /Resources << /XObject << /Im0 %zu 0 R "
        ">>%s >> /Contents %zu 0 R >>",
        widthPoints, heightPoints, page + 2, anyText ? " /Font << /F1 3 0 R >>" : "", page + 1);
    object(buf);
    stream("", contents[i]);
    std::snprintf(buf, sizeof buf,
                  "/Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray "
                  "/BitsPerComponent 1 /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns %d /Rows %d >>",
                  p.width, p.height, p.width, p.height);
    stream(buf, std::string(p.g4.begin(), p.g4.end()));
  }
  appendPdfEnd(out, offsets);
  return out;
}

}  // namespace formats
