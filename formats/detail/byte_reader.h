#pragma once
#include <cstdint>
#include <span>

#include "formats/picture.h"

namespace formats {

// Bounds-checked reads from a file in memory; running past the end is an Error.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {}
  std::size_t position() const { return at_; }
  std::size_t left() const { return at_ <= bytes_.size() ? bytes_.size() - at_ : 0; }
  bool atEnd() const { return left() == 0; }
  uint8_t u8() {
    need(1);
    return bytes_[at_++];
  }
  uint16_t le16() {
    need(2);
    const auto v = static_cast<uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return v;
  }
  uint16_t be16() {
    need(2);
    const auto v = static_cast<uint16_t>(bytes_[at_] << 8 | bytes_[at_ + 1]);
    at_ += 2;
    return v;
  }
  const uint8_t* take(std::size_t count) {
    need(count);
    const uint8_t* p = bytes_.data() + at_;
    at_ += count;
    return p;
  }
  void skip(std::size_t count) { take(count); }
  void seek(std::size_t at) {
    if (at > bytes_.size()) throw Error("the file ends early");
    at_ = at;
  }

 private:
  void need(std::size_t count) const {
    if (left() < count) throw Error("the file ends early");
  }
  std::span<const uint8_t> bytes_;
  std::size_t at_;
};

}  // namespace formats
