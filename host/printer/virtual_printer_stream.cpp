#include "host/printer/virtual_printer_stream.h"

#include <utility>

namespace host::vprint {
namespace {

constexpr uint8_t esc = 0x1B;

}  // namespace

StreamInterpreter::StreamInterpreter(Paper paper, PageOut pageOut) : page_(std::move(paper), std::move(pageOut)) {}

void StreamInterpreter::feed(uint8_t b) {
  switch (state_) {
    case State::text:
      if (b == esc)
        state_ = State::escape;
      else
        control(b);
      return;
    case State::escape:
      escape(b);
      return;
    case State::escE:
      // In an ESC/P stream ESC E is bold; followed by another escape it is the PCL
      // reset of a LaserJet job that came without a pause.
      state_ = State::text;
      if (b == esc) {
        pcl_.reset();
        state_ = State::escape;
      } else {
        control(b);
      }
      return;
    case State::escStar:
      if (b >= 0x60 && b <= 0x7E) {
        page_.language = PageSink::Language::pcl;
        page_.setFeed(Sheet::Feed::cutSheet);
        pcl_.startGroup('*', b);
        state_ = State::pcl;
      } else {
        escp_.graphics(b);
        state_ = State::escp;
      }
      return;
    case State::escp:
      if (!escp_.feed(b)) state_ = State::text;
      return;
    case State::pcl:
      switch (pcl_.feed(b)) {
        case PclInterpreter::Step::more:
          return;
        case PclInterpreter::Step::done:
          state_ = State::text;
          return;
        case PclInterpreter::Step::readAgain:
          // Not a PCL sequence after all: the byte is ordinary data.
          state_ = State::text;
          feed(b);
          return;
      }
      return;
  }
}

void StreamInterpreter::control(uint8_t b) {
  switch (b) {
    case 0x0D:
      page_.x = 0;
      break;
    case 0x0A:
      // ESC/P's LF also returns the carriage.
      page_.x = 0;
      page_.advance(page_.language == PageSink::Language::pcl ? unitsPerInch / 6 : escp_.lineSpacing());
      break;
    case 0x0C:
      page_.ejectPage(Eject::formFeed);
      page_.x = page_.y = 0;
      break;
    default:
      break;  // text is not rendered
  }
}

void StreamInterpreter::escape(uint8_t b) {
  state_ = State::text;
  const PageSink::Language language = page_.language;
  if (b == 'E') {
    if (language == PageSink::Language::escp)
      state_ = State::escE;
    else
      pcl_.reset();
    return;
  }
  if (b == '@') {
    escp_.reset();
    return;
  }
  if (b == '*') {
    state_ = State::escStar;
    return;
  }
  const bool pclFamily = b == '&' || ((b == '%' || b == '(' || b == ')') && language != PageSink::Language::escp) ||
                         (b >= 0x21 && b <= 0x2F && language == PageSink::Language::pcl);
  if (pclFamily) {
    if (language == PageSink::Language::unknown) {
      page_.language = PageSink::Language::pcl;
      page_.setFeed(Sheet::Feed::cutSheet);
    }
    pcl_.start(b);
    state_ = State::pcl;
    return;
  }
  if (language == PageSink::Language::pcl) return;  // a two-character PCL escape: nothing to print
  if (escp_.command(b)) state_ = State::escp;
}

void StreamInterpreter::endJob() {
  page_.ejectIfMarked(Eject::reset);
  state_ = State::text;
  page_.language = PageSink::Language::unknown;
  escp_.endJob();
  pcl_.endJob();
  page_.pageLength = page_.paper().height;
  page_.setFeed(Sheet::Feed::continuous);
  page_.x = page_.y = 0;
}

}  // namespace host::vprint
