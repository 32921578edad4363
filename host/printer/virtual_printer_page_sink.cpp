#include "host/printer/virtual_printer_page_sink.h"

#include <utility>

namespace host::vprint {

PageSink::PageSink(Paper paper, PageOut pageOut)
    : pageLength(paper.height), paper_(paper), sheet_(paper, Sheet::Feed::continuous),
      pageOut_(std::move(pageOut)) {}

void PageSink::setPaper(Paper paper) {
  paper_ = std::move(paper);
  sheet_.setPaper(paper_);
  pageLength = paper_.height;
}

void PageSink::advance(int64_t units) {
  y += units;
  if (pageLength <= 0 || y < pageLength) return;
  ejectPage(Eject::pageEnd);
  // The whole pages a skip passes over beyond this one would be blank sheets: a skip of
  // billions of dots must not feed out billions of them.
  y = (y - pageLength) % pageLength;
}

void PageSink::ejectPage(Eject why) {
  const bool pcl = language == Language::pcl;
  pageOut_(sheet_.eject(pcl ? 300 : 72, pcl ? 300 : 72), why);
}

void PageSink::ejectIfMarked(Eject why) {
  if (sheet_.marked()) ejectPage(why);
}

}  // namespace host::vprint
