#include "host/printer/virtual_printer_escp.h"

#include <algorithm>

namespace host::vprint {
namespace {

// Graphics data is kept up to this size; the rest is read and dropped, so that a wrong
// count cannot make the printer hold unbounded memory.
constexpr std::size_t maxData = 1 << 20;

struct EscpMode {
  int dpiX = 0;
  int pins = 0;  // 8 or 24; 0: unknown mode
};

EscpMode escpMode(uint8_t m) {
  switch (m) {
    case 0: return {60, 8};
    case 1: return {120, 8};
    case 2: return {120, 8};
    case 3: return {240, 8};
    case 4: return {80, 8};
    case 5: return {72, 8};
    case 6: return {90, 8};
    case 7: return {144, 8};
    case 32: return {60, 24};
    case 33: return {120, 24};
    case 38: return {90, 24};
    case 39: return {180, 24};
    case 40: return {360, 24};
    default: return {};
  }
}

std::size_t escpBytesPerColumn(uint8_t m) {
  if (m >= 64) return 6;
  if (m >= 32) return 3;
  return 1;
}

// The parameter bytes of the ESC/P commands that have them; -1: up to a NUL.
int escpParameterCount(uint8_t c) {
  switch (c) {
    case '*':
    case '^':
    case '(':
    case ':':
    case 'X':
      return 3;
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
    case '$':
    case '\\':
    case 'e':
    case 'f':
      return 2;
    case '!': case '-': case 'W': case 'w': case 'l': case 'Q': case 'N': case 'R': case 'U':
    case 'S': case 'x': case 'k': case 't': case 'p': case 'r': case 'a': case 'I': case 'j':
    case 'q': case 'J': case 'A': case '3': case '+': case 'C': case '%': case 'i': case 's':
    case 'm': case 'u': case 'y': case 'z':
      return 1;
    case 'B':
    case 'D':
    case 'b':
      return -1;
    default:
      return 0;
  }
}

}  // namespace

bool EscpInterpreter::command(uint8_t c) {
  command_ = c;
  params_.clear();
  const int count = escpParameterCount(c);
  untilNul_ = count < 0;
  paramsWanted_ = count < 0 ? 0 : static_cast<std::size_t>(count);
  if (count == 0)
    run();
  else
    state_ = State::params;
  return state_ != State::done;
}

bool EscpInterpreter::graphics(uint8_t mode) {
  command_ = '*';
  params_.assign(1, mode);
  paramsWanted_ = 3;
  untilNul_ = false;
  state_ = State::params;
  return true;
}

bool EscpInterpreter::feed(uint8_t b) {
  if (state_ == State::params) {
    if (untilNul_) {
      if (b == 0) run();
      return state_ != State::done;
    }
    params_.push_back(b);
    if (params_.size() >= paramsWanted_) run();
    return state_ != State::done;
  }
  if (state_ == State::data) {
    if (data_.size() < maxData) data_.push_back(b);
    if (--dataWanted_ > 0) return true;
    state_ = State::done;
    if (command_ == '*')
      printGraphics(params_[0], data_, params_[1] | (params_[2] << 8));
    else if (command_ != '(')
      printGraphics(command_ == 'K' ? 0 : command_ == 'L' ? 1 : command_ == 'Y' ? 2 : 3, data_,
                    params_[0] | (params_[1] << 8));
  }
  return false;
}

void EscpInterpreter::run() {
  state_ = State::done;
  const uint8_t n = params_.empty() ? 0 : params_[0];
  const int64_t fine = twentyFourPin_ ? unitsPerInch / 180 : unitsPerInch / 216;
  auto startData = [&](std::size_t count) {
    data_.clear();
    dataWanted_ = count;
    if (count) state_ = State::data;
  };
  switch (command_) {
    case '*':
      startData(static_cast<std::size_t>(params_[1] | (params_[2] << 8)) * escpBytesPerColumn(params_[0]));
      break;
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
      startData(static_cast<std::size_t>(params_[0] | (params_[1] << 8)));
      break;
    case '^':
      // 9-dot graphics: two bytes a column; the virtual printer prints the top 8 dots.
      startData(static_cast<std::size_t>(params_[1] | (params_[2] << 8)) * 2);
      command_ = '(';
      break;
    case '(':
      startData(static_cast<std::size_t>(params_[1] | (params_[2] << 8)));
      break;
    case '0':
      lineSpacing_ = unitsPerInch / 8;
      break;
    case '1':
      lineSpacing_ = unitsPerInch * 7 / 72;
      break;
    case '2':
      lineSpacing_ = unitsPerInch / 6;
      break;
    case '3':
      lineSpacing_ = n * fine;
      break;
    case 'A':
      // n/72 inch on a 9-pin printer, n/60 on a 24-pin one.
      lineSpacing_ = n * (twentyFourPin_ ? unitsPerInch / 60 : unitsPerInch / 72);
      break;
    case '+':
      lineSpacing_ = n * (unitsPerInch / 360);
      break;
    case 'J':
      page_.advance(n * fine);
      break;
    case 'C':
      if (n == 0 && params_.size() == 1) {
        paramsWanted_ = 2;  // ESC C NUL n: n inches
        state_ = State::params;
        return;
      }
      // The printer takes page lengths of 1 to 22 inches.
      if (params_.size() == 2) {
        if (params_[1]) page_.pageLength = params_[1] * unitsPerInch;
      } else if (lineSpacing_ > 0) {
        page_.pageLength = n * lineSpacing_;
      }
      page_.pageLength = std::clamp<int64_t>(page_.pageLength, unitsPerInch, 22 * unitsPerInch);
      break;
    case '$':
      page_.x = (params_[0] | (params_[1] << 8)) * (unitsPerInch / 60);
      break;
    case '\\': {
      const auto step = static_cast<int16_t>(params_[0] | (params_[1] << 8));
      page_.x = std::max<int64_t>(0, page_.x + step * (twentyFourPin_ ? unitsPerInch / 180 : unitsPerInch / 120));
      break;
    }
    default:
      break;
  }
  if (command_ == '*' || command_ == 'K' || command_ == 'L' || command_ == 'Y' || command_ == 'Z' ||
      command_ == '3' || command_ == 'A' || command_ == 'J') {
    if (page_.language == PageSink::Language::unknown) page_.language = PageSink::Language::escp;
  }
}

void EscpInterpreter::printGraphics(uint8_t m, const std::vector<uint8_t>& data, int columns) {
  const EscpMode mode = escpMode(m);
  if (mode.pins == 0 || columns <= 0) return;
  if (mode.pins == 24) twentyFourPin_ = true;
  Dots d;
  d.x = page_.x;
  d.y = page_.y;
  d.dpiX = mode.dpiX;
  // Eight-dot graphics use every third pin of a 24-pin head: 1/60 inch apart.
  d.dpiY = mode.pins == 24 ? 180 : twentyFourPin_ ? 60 : 72;
  d.width = columns;
  d.height = mode.pins;
  d.rows.assign(static_cast<std::size_t>(d.stride()) * d.height, 0);
  const std::size_t per = mode.pins / 8;
  for (std::size_t c = 0; c < static_cast<std::size_t>(columns) && (c + 1) * per <= data.size(); ++c) {
    for (std::size_t k = 0; k < per; ++k) {
      const uint8_t b = data[c * per + k];
      if (!b) continue;
      for (int bit = 0; bit < 8; ++bit)
        if (b & (0x80 >> bit))
          d.rows[(k * 8 + static_cast<std::size_t>(bit)) * static_cast<std::size_t>(d.stride()) + c / 8] |=
              static_cast<uint8_t>(0x80 >> (c % 8));
    }
  }
  page_.draw(d);
  page_.x += columns * (unitsPerInch / mode.dpiX);
}

void EscpInterpreter::reset() {
  page_.ejectIfMarked(Eject::reset);
  page_.language = PageSink::Language::escp;
  page_.setFeed(Sheet::Feed::continuous);
  lineSpacing_ = unitsPerInch / 6;
  page_.pageLength = page_.paper().height;
  page_.x = page_.y = 0;
}

void EscpInterpreter::endJob() {
  state_ = State::done;
  twentyFourPin_ = false;
  lineSpacing_ = unitsPerInch / 6;
}

}  // namespace host::vprint
