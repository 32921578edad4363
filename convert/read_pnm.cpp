#include <cctype>

#include "convert/readers.h"

namespace convert {

namespace {

class PnmParser {
 public:
  explicit PnmParser(std::span<const uint8_t> bytes) : bytes_(bytes) {}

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
    if (at_ >= bytes_.size() || !std::isdigit(bytes_[at_])) throw Error("broken netpbm header");
    long value = 0;
    while (at_ < bytes_.size() && std::isdigit(bytes_[at_])) {
      value = value * 10 + (bytes_[at_++] - '0');
      if (value > 1'000'000'000) throw Error("broken netpbm header");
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
    if (at_ >= bytes_.size()) throw Error("the picture data end early");
    const uint8_t c = bytes_[at_++];
    if (c != '0' && c != '1') throw Error("broken plain PBM data");
    return c - '0';
  }
  // The single blank after the header of the raw formats.
  void endOfHeader() {
    if (at_ >= bytes_.size() || !std::isspace(bytes_[at_])) throw Error("broken netpbm header");
    ++at_;
  }
  const uint8_t* raw(std::size_t count) {
    if (bytes_.size() - at_ < count) throw Error("the picture data end early");
    const uint8_t* p = bytes_.data() + at_;
    at_ += count;
    return p;
  }
  void skipMagic() { at_ = 2; }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

namespace {

// `file`, when given, holds `bytes` and may be taken for the picture's storage.
Picture readPnmFrom(std::span<const uint8_t> bytes, std::vector<uint8_t>* file) {
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6') throw Error("not a netpbm picture");
  const char kind = static_cast<char>(bytes[1]);
  PnmParser p(bytes);
  p.skipMagic();
  const long width = p.number();
  const long height = p.number();
  const bool bitmap = kind == '1' || kind == '4';
  const long maxval = bitmap ? 1 : p.number();
  checkSize(width, height);
  if (maxval < 1 || maxval > 65535) throw Error("the netpbm maximum value is out of range");
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  const bool plain = kind <= '3';
  if (!plain) p.endOfHeader();
  // The data of a raw picture must all be there; a plain one takes a byte a sample at least.
  const std::size_t samples = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                              (kind == '3' || kind == '6' ? 3 : 1);
  const std::size_t need = kind == '4'   ? (static_cast<std::size_t>(w) + 7) / 8 * static_cast<std::size_t>(h)
                           : plain       ? samples
                                         : samples * (maxval > 255 ? 2 : 1);
  if (p.left() < need) throw Error("the picture data end early");
  if (kind == '4' && file) return lineArtInPlace(std::move(*file), bytes.size() - p.left(), w, h, true);
  if (bitmap) {
    Picture picture = blankLineArt(w, h);
    const std::size_t stride = picture.stride();
    for (int y = 0; y < h; ++y) {
      uint8_t* out = picture.row(y);
      if (kind == '4') {
        // PBM ink is a set bit.
        const uint8_t* in = p.raw(stride);
        for (std::size_t i = 0; i < stride; ++i) out[i] = static_cast<uint8_t>(~in[i]);
      } else {
        for (int x = 0; x < w; ++x)
          if (p.plainBit()) out[x / 8] &= static_cast<uint8_t>(~(0x80u >> (x % 8)));
      }
    }
    whitenPadding(picture);
    return picture;
  }
  Picture picture = blankGrey(w, h);
  const int channels = kind == '3' || kind == '6' ? 3 : 1;
  const std::size_t sampleBytes = maxval > 255 ? 2 : 1;
  auto scale = [maxval](long v) {
    if (v > maxval) throw Error("a netpbm sample is above the maximum value");
    return static_cast<unsigned>((v * 255 + maxval / 2) / maxval);
  };
  unsigned sample[3] = {0, 0, 0};
  for (int y = 0; y < h; ++y) {
    uint8_t* out = picture.greyRow(y);
    const uint8_t* in = plain ? nullptr : p.raw(static_cast<std::size_t>(w) * channels * sampleBytes);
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
  }
  return picture;
}

}  // namespace

Picture readPnm(std::span<const uint8_t> bytes) { return readPnmFrom(bytes, nullptr); }

// The span and the pointer name the same buffer. Only a P4 takes it; for the other kinds it is
// just read.
Picture readPnm(std::vector<uint8_t>&& file) { return readPnmFrom(file, &file); }

}  // namespace convert
