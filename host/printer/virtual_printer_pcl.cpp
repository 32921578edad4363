#include "host/printer/virtual_printer_pcl.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace host::vprint {
namespace {

// Transfers are kept up to this size; the rest is read and dropped, so that a wrong
// count cannot make the printer hold unbounded memory.
constexpr std::size_t maxData = 1 << 20;
constexpr std::size_t maxPclRow = 65535;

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

void PclInterpreter::start(uint8_t parameterized) {
  parameterized_ = parameterized;
  value_.clear();
  state_ = State::group;
}

void PclInterpreter::startGroup(uint8_t parameterized, uint8_t group) {
  parameterized_ = parameterized;
  group_ = group;
  value_.clear();
  state_ = State::value;
}

PclInterpreter::Step PclInterpreter::feed(uint8_t b) {
  switch (state_) {
    case State::group:
      state_ = State::value;
      if (b >= 0x60 && b <= 0x7E) {
        group_ = b;
        return Step::more;
      }
      group_ = 0;
      return parameter(b);
    case State::value:
      return parameter(b);
    case State::data:
      if (data_.size() < maxData) data_.push_back(b);
      if (--dataWanted_ > 0) return Step::more;
      run(dataParameter_);
      value_.clear();
      state_ = State::value;
      return dataFinal_ ? Step::done : Step::more;
  }
  return Step::done;
}

PclInterpreter::Step PclInterpreter::parameter(uint8_t b) {
  if ((b >= '0' && b <= '9') || b == '.' || ((b == '+' || b == '-') && value_.empty())) {
    if (value_.size() < 32) value_ += static_cast<char>(b);
    return Step::more;
  }
  const bool more = b >= 0x60 && b <= 0x7E;
  const bool final = b >= 0x40 && b <= 0x5E;
  if (!more && !final) return Step::readAgain;
  const char p = static_cast<char>(std::toupper(b));
  const bool carriesData = p == 'W' || (parameterized_ == '&' && group_ == 'p' && p == 'X');
  if (carriesData) {
    const long count = std::strtol(value_.c_str(), nullptr, 10);
    data_.clear();
    if (count > 0) {
      dataWanted_ = static_cast<std::size_t>(count);
      dataParameter_ = p;
      dataFinal_ = final;
      state_ = State::data;
      return Step::more;
    }
  }
  run(p);
  value_.clear();
  state_ = State::value;
  return final ? Step::done : Step::more;
}

void PclInterpreter::run(char parameter) {
  // Far beyond any page, and never a number that a conversion to an integer cannot
  // hold.
  double value = std::strtod(value_.c_str(), nullptr);
  value = std::isfinite(value) ? std::clamp(value, -1e9, 1e9) : 0.0;
  const bool relative = !value_.empty() && (value_[0] == '+' || value_[0] == '-');
  const auto whole = static_cast<long>(value);
  const char p = static_cast<char>(parameterized_), g = static_cast<char>(group_);
  auto position = [&](int64_t& at, int64_t unit) { at = std::max<int64_t>(0, (relative ? at : 0) + static_cast<int64_t>(value * static_cast<double>(unit))); };
  if (p == '*' && g == 't' && parameter == 'R') {
    if (!rasterActive_ && (whole == 75 || whole == 100 || whole == 150 || whole == 200 || whole == 300 || whole == 600))
      resolution_ = static_cast<int>(whole);
  } else if (p == '*' && g == 'r' && parameter == 'A') {
    // While raster graphics are on, another start is ignored, as on the printer.
    if (!rasterActive_) {
      rasterActive_ = true;
      rasterLeft_ = whole == 1 ? page_.x : 0;
      seedRow_.clear();
    }
  } else if (p == '*' && g == 'r' && (parameter == 'B' || parameter == 'C')) {
    rasterActive_ = false;
    if (parameter == 'C') compression_ = 0;
  } else if (p == '*' && g == 'b' && parameter == 'M') {
    if (whole >= 0 && whole <= 3) compression_ = static_cast<int>(whole);
  } else if (p == '*' && g == 'b' && parameter == 'W') {
    printRow(data_);
  } else if (p == '*' && g == 'b' && parameter == 'Y') {
    if (whole > 0) page_.advance(whole * (unitsPerInch / resolution_));
    seedRow_.clear();
  } else if (p == '*' && g == 'p' && parameter == 'X') {
    position(page_.x, unitsPerInch / 300);
  } else if (p == '*' && g == 'p' && parameter == 'Y') {
    position(page_.y, unitsPerInch / 300);
  } else if (p == '&' && g == 'a' && parameter == 'H') {
    position(page_.x, unitsPerInch / 720);
  } else if (p == '&' && g == 'a' && parameter == 'V') {
    position(page_.y, unitsPerInch / 720);
  } else if (p == '&' && g == 'l' && parameter == 'A') {
    const char* name = whole == 2 ? "letter" : whole == 3 ? "legal" : whole == 26 ? "a4" : nullptr;
    if (name) {
      page_.ejectIfMarked(Eject::reset);
      page_.setPaper(*paperNamed(name));
    }
  } else if (p == '%' && parameter == 'X') {
    page_.ejectIfMarked(Eject::reset);  // universal exit language
  }
}

void PclInterpreter::printRow(const std::vector<uint8_t>& data) {
  if (!rasterActive_) {
    rasterActive_ = true;
    rasterLeft_ = 0;
    seedRow_.clear();
  }
  std::vector<uint8_t> row;
  if (compression_ == 3) {
    row = seedRow_;
    decodeDelta(data, row);
  } else if (compression_ == 2) {
    decodePackBits(data, row);
  } else if (compression_ == 1) {
    decodeRle(data, row);
  } else {
    row.assign(data.begin(), data.begin() + static_cast<long>(std::min(data.size(), maxPclRow)));
  }
  seedRow_ = row;
  const int64_t rowHeight = unitsPerInch / resolution_;
  if (page_.y + rowHeight > page_.pageLength) {
    page_.ejectPage(Eject::pageEnd);
    page_.y = 0;
  }
  Dots d;
  d.x = rasterLeft_;
  d.y = page_.y;
  d.dpiX = d.dpiY = resolution_;
  d.width = static_cast<int>(row.size() * 8);
  d.height = 1;
  d.rows = std::move(row);
  if (d.width > 0)
    page_.draw(d);
  else
    page_.draw(Dots{d.x, d.y, d.dpiX, d.dpiY, 8, 1, {0}});  // a blank row still starts the page
  page_.y += rowHeight;
}

void PclInterpreter::reset() {
  page_.ejectIfMarked(Eject::reset);
  page_.language = PageSink::Language::pcl;
  page_.setFeed(Sheet::Feed::cutSheet);
  resolution_ = 75;
  compression_ = 0;
  rasterActive_ = false;
  seedRow_.clear();
  page_.pageLength = page_.paper().height;
  page_.x = page_.y = 0;
}

void PclInterpreter::endJob() {
  rasterActive_ = false;
  resolution_ = 75;
  compression_ = 0;
  seedRow_.clear();
}

}  // namespace host::vprint
