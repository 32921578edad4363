#include <cctype>
#include <string>

#include "formats/readers.h"

namespace formats {

namespace {

// Reads netpbm's text and samples. The first problem met is kept and every later read
// gives 0, so that a caller checks failed() once where it needs the values.
class PnmParser {
 public:
  explicit PnmParser(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool failed() const { return !problem_.empty(); }
  sys::Failure failure() const { return sys::fail(problem_); }
  void fail(const char* problem) {
    if (problem_.empty()) problem_ = problem;
    at_ = bytes_.size();
  }

  // The next header number, past blanks and comments.
  long number() {
    for (;;) {
      while (at_ < bytes_.size() && std::isspace(bytes_[at_])) ++at_;
      if (at_ < bytes_.size() && bytes_[at_] == '#') {
        while (at_ < bytes_.size() && bytes_[at_] != '\n' && bytes_[at_] != '\r') ++at_;
        continue;
      }
      break;
    }
    if (at_ >= bytes_.size() || !std::isdigit(bytes_[at_])) {
      fail("broken netpbm header");
      return 0;
    }
    long value = 0;
    while (at_ < bytes_.size() && std::isdigit(bytes_[at_])) {
      value = value * 10 + (bytes_[at_++] - '0');
      if (value > 1'000'000'000) {
        fail("broken netpbm header");
        return 0;
      }
    }
    return value;
  }
  // One plain-format bit: a digit 0 or 1, blanks between allowed but not needed.
  int plainBit() {
    while (at_ < bytes_.size() && (std::isspace(bytes_[at_]) || bytes_[at_] == '#')) {
      if (bytes_[at_] == '#')
        while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
      else
        ++at_;
    }
    if (at_ >= bytes_.size()) {
      fail("the picture data end early");
      return 0;
    }
    const uint8_t c = bytes_[at_++];
    if (c != '0' && c != '1') {
      fail("broken plain PBM data");
      return 0;
    }
    return c - '0';
  }
  // The single blank after the header of the raw formats.
  void endOfHeader() {
    if (at_ >= bytes_.size() || !std::isspace(bytes_[at_])) {
      fail("broken netpbm header");
      return;
    }
    ++at_;
  }
  // The next `count` bytes, or null.
  const uint8_t* raw(std::size_t count) {
    if (bytes_.size() - at_ < count) {
      fail("the picture data end early");
      return nullptr;
    }
    const uint8_t* p = bytes_.data() + at_;
    at_ += count;
    return p;
  }
  void skipMagic() { at_ = 2; }
  void skipTo(std::size_t at) { at_ = at; }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t at_ = 0;
  std::string problem_;
};

}  // namespace

namespace {

struct PnmHeader {
  char kind = 0;
  int width = 0;
  int height = 0;
  long maxval = 1;
  std::size_t dataAt = 0;  // the first byte after the header
};

// The header, checked against the data that follow it; `bytes` may be the first of a
// file of `total` bytes.
sys::Result<PnmHeader> readHeader(std::span<const uint8_t> bytes, std::size_t total) {
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6') return sys::fail("not a netpbm picture");
  PnmHeader h;
  h.kind = static_cast<char>(bytes[1]);
  PnmParser p(bytes);
  p.skipMagic();
  const long width = p.number();
  const long height = p.number();
  const bool bitmap = h.kind == '1' || h.kind == '4';
  h.maxval = bitmap ? 1 : p.number();
  if (p.failed()) return p.failure();
  if (const sys::Status size = checkSize(width, height); !size) return size.failure();
  if (h.maxval < 1 || h.maxval > 65535) return sys::fail("the netpbm maximum value is out of range");
  h.width = static_cast<int>(width);
  h.height = static_cast<int>(height);
  const bool plain = h.kind <= '3';
  if (!plain) p.endOfHeader();
  if (p.failed()) return p.failure();
  // The data of a raw picture must all be there; a plain one takes a byte a sample at least.
  const std::size_t samples = static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height) *
                              (h.kind == '3' || h.kind == '6' ? 3 : 1);
  const std::size_t need = h.kind == '4' ? (static_cast<std::size_t>(h.width) + 7) / 8 * static_cast<std::size_t>(h.height)
                           : plain       ? samples
                                         : samples * (h.maxval > 255 ? 2 : 1);
  h.dataAt = bytes.size() - p.left();
  if (total < h.dataAt || total - h.dataAt < need) return sys::fail("the picture data end early");
  return h;
}

RawRows rowsOf(const PnmHeader& h) {
  RawRows rows;
  rows.offset = h.dataAt;
  rows.width = h.width;
  rows.height = h.height;
  rows.inverted = true;  // PBM ink is a set bit
  return rows;
}

// `file`, when given, holds `bytes` and may be taken for the picture's storage.
sys::Result<Picture> readPnmFrom(std::span<const uint8_t> bytes, std::vector<uint8_t>* file) {
  const sys::Result<PnmHeader> read = readHeader(bytes, bytes.size());
  if (!read) return read.failure();
  const PnmHeader& header = *read;
  const char kind = header.kind;
  const int w = header.width;
  const int h = header.height;
  const long maxval = header.maxval;
  const bool bitmap = kind == '1' || kind == '4';
  const bool plain = kind <= '3';
  if (kind == '4') return pictureOfRows(rowsOf(header), bytes, file);
  PnmParser p(bytes);
  p.skipTo(header.dataAt);
  if (bitmap) {
    sys::Result<Picture> blank = blankLineArt(w, h);
    if (!blank) return blank.failure();
    Picture picture = std::move(blank.value());
    for (int y = 0; y < h; ++y) {
      uint8_t* out = picture.row(y);
      for (int x = 0; x < w; ++x)
        if (p.plainBit()) out[x / 8] &= static_cast<uint8_t>(~(0x80u >> (x % 8)));
      if (p.failed()) return p.failure();
    }
    whitenPadding(picture);
    return picture;
  }
  sys::Result<Picture> blank = blankGrey(w, h);
  if (!blank) return blank.failure();
  Picture picture = std::move(blank.value());
  const int channels = kind == '3' || kind == '6' ? 3 : 1;
  const std::size_t sampleBytes = maxval > 255 ? 2 : 1;
  auto scale = [maxval, &p](long v) {
    if (v > maxval) {
      p.fail("a netpbm sample is above the maximum value");
      return 0u;
    }
    return static_cast<unsigned>((v * 255 + maxval / 2) / maxval);
  };
  unsigned sample[3] = {0, 0, 0};
  for (int y = 0; y < h; ++y) {
    uint8_t* out = picture.greyRow(y);
    const uint8_t* in = plain ? nullptr : p.raw(static_cast<std::size_t>(w) * channels * sampleBytes);
    if (p.failed()) return p.failure();
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < channels; ++c) {
        long v;
        if (plain) {
          v = p.number();
        } else {
          const uint8_t* s = in + (static_cast<std::size_t>(x) * channels + c) * sampleBytes;
          v = sampleBytes == 2 ? (s[0] << 8 | s[1]) : s[0];
        }
        sample[c] = scale(v);
      }
      out[x] = channels == 3 ? luminance(sample[0], sample[1], sample[2]) : static_cast<uint8_t>(sample[0]);
    }
    if (p.failed()) return p.failure();
  }
  return picture;
}

}  // namespace

sys::Result<Picture> readPnm(std::span<const uint8_t> bytes) { return readPnmFrom(bytes, nullptr); }

std::optional<RawRows> rawPbmRows(std::span<const uint8_t> bytes) {
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '4') return std::nullopt;
  const sys::Result<PnmHeader> header = readHeader(bytes, bytes.size());
  if (!header) return std::nullopt;
  return rowsOf(*header);
}

std::optional<RawRows> rawPbmRows(std::span<const uint8_t> head, std::size_t fileSize) {
  if (head.size() < 2 || head.size() > fileSize || head[0] != 'P' || head[1] != '4') return std::nullopt;
  // A header cut off by the end of `head` fails: its last number needs a blank after it.
  const sys::Result<PnmHeader> header = readHeader(head, fileSize);
  if (!header) return std::nullopt;
  return rowsOf(*header);
}

sys::Result<Picture> readPnm(std::vector<uint8_t>&& file) { return readPnmFrom(file, &file); }

}  // namespace formats
