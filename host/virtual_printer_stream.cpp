#include "host/virtual_printer_stream.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace host::vprint {
namespace {

constexpr uint8_t esc = 0x1B;
// Graphics data and PCL transfers are kept up to this size; the rest is read and
// dropped, so that a wrong count cannot make the printer hold unbounded memory.
constexpr std::size_t maxData = 1 << 20;
constexpr std::size_t maxPclRow = 65535;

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

void decodeRle(const std::vector<uint8_t>& in, std::vector<uint8_t>& row) {
  row.clear();
  for (std::size_t i = 0; i + 1 < in.size() && row.size() < maxPclRow; i += 2)
    row.insert(row.end(), static_cast<std::size_t>(in[i]) + 1, in[i + 1]);
}

void decodePackBits(const std::vector<uint8_t>& in, std::vector<uint8_t>& row) {
  row.clear();
  for (std::size_t i = 0; i < in.size() && row.size() < maxPclRow;) {
    const auto n = static_cast<int8_t>(in[i++]);
    if (n >= 0) {
      const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n) + 1, in.size() - i);
      row.insert(row.end(), in.begin() + static_cast<long>(i), in.begin() + static_cast<long>(i + count));
      i += count;
    } else if (n != -128 && i < in.size()) {
      row.insert(row.end(), static_cast<std::size_t>(1 - n), in[i++]);
    }
  }
}

// Delta row: each command replaces 1 to 8 bytes of the row before, at an offset
// from the end of the last replacement.
void decodeDelta(const std::vector<uint8_t>& in, std::vector<uint8_t>& row) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < in.size();) {
    const uint8_t command = in[i++];
    const std::size_t count = (command >> 5) + 1;
    std::size_t offset = command & 0x1F;
    if (offset == 31) {
      uint8_t more = 255;
      while (more == 255 && i < in.size()) {
        more = in[i++];
        offset += more;
      }
    }
    pos += offset;
    for (std::size_t k = 0; k < count && i < in.size(); ++k, ++pos) {
      if (pos >= maxPclRow) return;
      if (pos >= row.size()) row.resize(pos + 1, 0);
      row[pos] = in[i++];
    }
  }
}

}  // namespace

StreamInterpreter::StreamInterpreter(Paper paper, PageOut pageOut)
    : paper_(paper), sheet_(paper, Sheet::Feed::continuous), pageOut_(std::move(pageOut)),
      pageLength_(paper.height) {}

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
        resetPcl();
        state_ = State::escape;
      } else {
        control(b);
      }
      return;
    case State::escStar:
      if (b >= 0x60 && b <= 0x7E) {
        language_ = Language::pcl;
        sheet_.setFeed(Sheet::Feed::cutSheet);
        pclParameterized_ = '*';
        pclGroup_ = b;
        pclValue_.clear();
        state_ = State::pclValue;
      } else {
        escCommand_ = '*';
        params_.assign(1, b);
        paramsWanted_ = 3;
        untilNul_ = false;
        state_ = State::escpParams;
      }
      return;
    case State::escpParams:
      if (untilNul_) {
        if (b == 0) escpCommand();
        return;
      }
      params_.push_back(b);
      if (params_.size() >= paramsWanted_) escpCommand();
      return;
    case State::escpData:
    case State::pclData:
      if (data_.size() < maxData) data_.push_back(b);
      if (--dataWanted_ > 0) return;
      if (state_ == State::escpData) {
        state_ = State::text;
        if (escCommand_ == '*')
          escpGraphics(params_[0], data_, params_[1] | (params_[2] << 8));
        else if (escCommand_ != '(')
          escpGraphics(escCommand_ == 'K' ? 0 : escCommand_ == 'L' ? 1 : escCommand_ == 'Y' ? 2 : 3, data_,
                       params_[0] | (params_[1] << 8));
      } else {
        pclCommand(pclDataParameter_);
        pclValue_.clear();
        state_ = pclDataFinal_ ? State::text : State::pclValue;
      }
      return;
    case State::pclGroup:
      state_ = State::pclValue;
      if (b >= 0x60 && b <= 0x7E) {
        pclGroup_ = b;
        return;
      }
      pclGroup_ = 0;
      pclParameter(b);
      return;
    case State::pclValue:
      pclParameter(b);
      return;
  }
}

void StreamInterpreter::control(uint8_t b) {
  switch (b) {
    case 0x0D:
      x_ = 0;
      break;
    case 0x0A:
      // ESC/P's LF also returns the carriage.
      x_ = 0;
      advance(language_ == Language::pcl ? unitsPerInch / 6 : lineSpacing_);
      break;
    case 0x0C:
      ejectPage(Eject::formFeed);
      x_ = y_ = 0;
      break;
    default:
      break;  // text is not rendered
  }
}

void StreamInterpreter::escape(uint8_t b) {
  state_ = State::text;
  if (b == 'E') {
    if (language_ == Language::escp)
      state_ = State::escE;
    else
      resetPcl();
    return;
  }
  if (b == '@') {
    resetEscp();
    return;
  }
  if (b == '*') {
    state_ = State::escStar;
    return;
  }
  const bool pclFamily = b == '&' || ((b == '%' || b == '(' || b == ')') && language_ != Language::escp) ||
                         (b >= 0x21 && b <= 0x2F && language_ == Language::pcl);
  if (pclFamily) {
    if (language_ == Language::unknown) {
      language_ = Language::pcl;
      sheet_.setFeed(Sheet::Feed::cutSheet);
    }
    pclParameterized_ = b;
    pclValue_.clear();
    state_ = State::pclGroup;
    return;
  }
  if (language_ == Language::pcl) return;  // a two-character PCL escape: nothing to print
  escCommand_ = b;
  params_.clear();
  const int count = escpParameterCount(b);
  untilNul_ = count < 0;
  paramsWanted_ = count < 0 ? 0 : static_cast<std::size_t>(count);
  if (count == 0)
    escpCommand();
  else
    state_ = State::escpParams;
}

void StreamInterpreter::escpCommand() {
  state_ = State::text;
  const uint8_t n = params_.empty() ? 0 : params_[0];
  const int64_t fine = twentyFourPin_ ? unitsPerInch / 180 : unitsPerInch / 216;
  auto startData = [&](std::size_t count) {
    data_.clear();
    dataWanted_ = count;
    if (count) state_ = State::escpData;
  };
  switch (escCommand_) {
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
      escCommand_ = '(';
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
      advance(n * fine);
      break;
    case 'C':
      if (n == 0 && params_.size() == 1) {
        paramsWanted_ = 2;  // ESC C NUL n: n inches
        state_ = State::escpParams;
        return;
      }
      // The printer takes page lengths of 1 to 22 inches.
      if (params_.size() == 2) {
        if (params_[1]) pageLength_ = params_[1] * unitsPerInch;
      } else if (lineSpacing_ > 0) {
        pageLength_ = n * lineSpacing_;
      }
      pageLength_ = std::clamp<int64_t>(pageLength_, unitsPerInch, 22 * unitsPerInch);
      break;
    case '$':
      x_ = (params_[0] | (params_[1] << 8)) * (unitsPerInch / 60);
      break;
    case '\\': {
      const auto step = static_cast<int16_t>(params_[0] | (params_[1] << 8));
      x_ = std::max<int64_t>(0, x_ + step * (twentyFourPin_ ? unitsPerInch / 180 : unitsPerInch / 120));
      break;
    }
    default:
      break;
  }
  if (escCommand_ == '*' || escCommand_ == 'K' || escCommand_ == 'L' || escCommand_ == 'Y' ||
      escCommand_ == 'Z' || escCommand_ == '3' || escCommand_ == 'A' || escCommand_ == 'J') {
    if (language_ == Language::unknown) language_ = Language::escp;
  }
}

void StreamInterpreter::escpGraphics(uint8_t m, const std::vector<uint8_t>& data, int columns) {
  const EscpMode mode = escpMode(m);
  if (mode.pins == 0 || columns <= 0) return;
  if (mode.pins == 24) twentyFourPin_ = true;
  Dots d;
  d.x = x_;
  d.y = y_;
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
  sheet_.draw(d);
  x_ += columns * (unitsPerInch / mode.dpiX);
}

void StreamInterpreter::pclParameter(uint8_t b) {
  if ((b >= '0' && b <= '9') || b == '.' || ((b == '+' || b == '-') && pclValue_.empty())) {
    if (pclValue_.size() < 32) pclValue_ += static_cast<char>(b);
    return;
  }
  const bool more = b >= 0x60 && b <= 0x7E;
  const bool final = b >= 0x40 && b <= 0x5E;
  if (!more && !final) {
    // Not a PCL sequence after all: read the byte as ordinary data.
    state_ = State::text;
    feed(b);
    return;
  }
  const char parameter = static_cast<char>(std::toupper(b));
  const bool carriesData = parameter == 'W' || (pclParameterized_ == '&' && pclGroup_ == 'p' && parameter == 'X');
  if (carriesData) {
    const long count = std::strtol(pclValue_.c_str(), nullptr, 10);
    data_.clear();
    if (count > 0) {
      dataWanted_ = static_cast<std::size_t>(count);
      pclDataParameter_ = parameter;
      pclDataFinal_ = final;
      state_ = State::pclData;
      return;
    }
  }
  pclCommand(parameter);
  pclValue_.clear();
  state_ = final ? State::text : State::pclValue;
}

void StreamInterpreter::pclCommand(char parameter) {
  // Far beyond any page, and never a number that a conversion to an integer cannot
  // hold.
  double value = std::strtod(pclValue_.c_str(), nullptr);
  value = std::isfinite(value) ? std::clamp(value, -1e9, 1e9) : 0.0;
  const bool relative = !pclValue_.empty() && (pclValue_[0] == '+' || pclValue_[0] == '-');
  const auto whole = static_cast<long>(value);
  const char p = static_cast<char>(pclParameterized_), g = static_cast<char>(pclGroup_);
  auto position = [&](int64_t& at, int64_t unit) { at = std::max<int64_t>(0, (relative ? at : 0) + static_cast<int64_t>(value * static_cast<double>(unit))); };
  if (p == '*' && g == 't' && parameter == 'R') {
    if (!rasterActive_ && (whole == 75 || whole == 100 || whole == 150 || whole == 200 || whole == 300 || whole == 600))
      pclResolution_ = static_cast<int>(whole);
  } else if (p == '*' && g == 'r' && parameter == 'A') {
    // While raster graphics are on, another start is ignored, as on the printer.
    if (!rasterActive_) {
      rasterActive_ = true;
      rasterLeft_ = whole == 1 ? x_ : 0;
      seedRow_.clear();
    }
  } else if (p == '*' && g == 'r' && (parameter == 'B' || parameter == 'C')) {
    rasterActive_ = false;
    if (parameter == 'C') pclCompression_ = 0;
  } else if (p == '*' && g == 'b' && parameter == 'M') {
    if (whole >= 0 && whole <= 3) pclCompression_ = static_cast<int>(whole);
  } else if (p == '*' && g == 'b' && parameter == 'W') {
    pclRow(data_);
  } else if (p == '*' && g == 'b' && parameter == 'Y') {
    if (whole > 0) advance(whole * (unitsPerInch / pclResolution_));
    seedRow_.clear();
  } else if (p == '*' && g == 'p' && parameter == 'X') {
    position(x_, unitsPerInch / 300);
  } else if (p == '*' && g == 'p' && parameter == 'Y') {
    position(y_, unitsPerInch / 300);
  } else if (p == '&' && g == 'a' && parameter == 'H') {
    position(x_, unitsPerInch / 720);
  } else if (p == '&' && g == 'a' && parameter == 'V') {
    position(y_, unitsPerInch / 720);
  } else if (p == '&' && g == 'l' && parameter == 'A') {
    const char* name = whole == 2 ? "letter" : whole == 3 ? "legal" : whole == 26 ? "a4" : nullptr;
    if (name) {
      ejectIfMarked(Eject::reset);
      paper_ = *paperNamed(name);
      sheet_.setPaper(paper_);
      pageLength_ = paper_.height;
    }
  } else if (p == '%' && parameter == 'X') {
    ejectIfMarked(Eject::reset);  // universal exit language
  }
}

void StreamInterpreter::pclRow(const std::vector<uint8_t>& data) {
  if (!rasterActive_) {
    rasterActive_ = true;
    rasterLeft_ = 0;
    seedRow_.clear();
  }
  std::vector<uint8_t> row;
  if (pclCompression_ == 3) {
    row = seedRow_;
    decodeDelta(data, row);
  } else if (pclCompression_ == 2) {
    decodePackBits(data, row);
  } else if (pclCompression_ == 1) {
    decodeRle(data, row);
  } else {
    row.assign(data.begin(), data.begin() + static_cast<long>(std::min(data.size(), maxPclRow)));
  }
  seedRow_ = row;
  const int64_t rowHeight = unitsPerInch / pclResolution_;
  if (y_ + rowHeight > pageLength_) {
    ejectPage(Eject::pageEnd);
    y_ = 0;
  }
  Dots d;
  d.x = rasterLeft_;
  d.y = y_;
  d.dpiX = d.dpiY = pclResolution_;
  d.width = static_cast<int>(row.size() * 8);
  d.height = 1;
  d.rows = std::move(row);
  if (d.width > 0)
    sheet_.draw(d);
  else
    sheet_.draw(Dots{d.x, d.y, d.dpiX, d.dpiY, 8, 1, {0}});  // a blank row still starts the page
  y_ += rowHeight;
}

void StreamInterpreter::advance(int64_t units) {
  y_ += units;
  while (pageLength_ > 0 && y_ >= pageLength_) {
    ejectPage(Eject::pageEnd);
    y_ -= pageLength_;
  }
}

void StreamInterpreter::ejectPage(Eject why) {
  const bool pcl = language_ == Language::pcl;
  pageOut_(sheet_.eject(pcl ? 300 : 72, pcl ? 300 : 72), why);
}

void StreamInterpreter::ejectIfMarked(Eject why) {
  if (sheet_.marked()) ejectPage(why);
}

void StreamInterpreter::resetEscp() {
  ejectIfMarked(Eject::reset);
  language_ = Language::escp;
  sheet_.setFeed(Sheet::Feed::continuous);
  lineSpacing_ = unitsPerInch / 6;
  pageLength_ = paper_.height;
  x_ = y_ = 0;
}

void StreamInterpreter::resetPcl() {
  ejectIfMarked(Eject::reset);
  language_ = Language::pcl;
  sheet_.setFeed(Sheet::Feed::cutSheet);
  pclResolution_ = 75;
  pclCompression_ = 0;
  rasterActive_ = false;
  seedRow_.clear();
  pageLength_ = paper_.height;
  x_ = y_ = 0;
}

void StreamInterpreter::endJob() {
  ejectIfMarked(Eject::reset);
  state_ = State::text;
  language_ = Language::unknown;
  twentyFourPin_ = false;
  lineSpacing_ = unitsPerInch / 6;
  pageLength_ = paper_.height;
  rasterActive_ = false;
  pclResolution_ = 75;
  pclCompression_ = 0;
  seedRow_.clear();
  sheet_.setFeed(Sheet::Feed::continuous);
  x_ = y_ = 0;
}

}  // namespace host::vprint
