#pragma once
#include <cstdint>
#include <functional>

#include "host/printer/virtual_printer_page.h"

namespace host::vprint {

// Why a page left the printer.
enum class Eject { formFeed, reset, pageEnd };

// The page both printer languages print on: the sheet, the print position, the page
// length, and which language the stream speaks (the page's resolution when it comes
// out empty, and the line feed of PCL, depend on it).
class PageSink {
 public:
  enum class Language { unknown, escp, pcl };
  // Called with every page that leaves the printer.
  using PageOut = std::function<void(PageImage&&, Eject)>;

  PageSink(Paper paper, PageOut pageOut);

  Language language = Language::unknown;
  int64_t x = 0, y = 0;  // print position, units
  int64_t pageLength = 0;

  const Paper& paper() const { return paper_; }
  // Another paper size: the page length follows it.
  void setPaper(Paper paper);
  void setFeed(Sheet::Feed feed) { sheet_.setFeed(feed); }
  void draw(const Dots& dots) { sheet_.draw(dots); }

  // Down the page; every page length passed ejects a page.
  void advance(int64_t units);
  void ejectPage(Eject why);
  void ejectIfMarked(Eject why);

 private:
  Paper paper_;
  Sheet sheet_;
  PageOut pageOut_;
};

}  // namespace host::vprint
