#pragma once
#include <cstdint>
#include <span>

#include "sys/result.h"

namespace formats {

// What a reader says of a file that ends before its data do.
inline sys::Failure endsEarly() { return sys::fail("the file ends early"); }

// Bounds-checked reads from a file in memory. A read past the end gives zeros (take:
// no bytes) and sets ranOut(), which the reader checks before it uses what it read.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {}
  bool ranOut() const { return ranOut_; }
  std::size_t position() const { return at_; }
  std::size_t left() const { return at_ <= bytes_.size() ? bytes_.size() - at_ : 0; }
  bool atEnd() const { return left() == 0; }
  uint8_t u8() {
    if (!have(1)) return 0;
    return bytes_[at_++];
  }
  uint16_t le16() {
    if (!have(2)) return 0;
    const auto v = static_cast<uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return v;
  }
  uint16_t be16() {
    if (!have(2)) return 0;
    const auto v = static_cast<uint16_t>(bytes_[at_] << 8 | bytes_[at_ + 1]);
    at_ += 2;
    return v;
  }
  // The next `count` bytes, or none when fewer are left.
  std::span<const uint8_t> take(std::size_t count) {
    if (!have(count)) return {};
    const std::span<const uint8_t> p = bytes_.subspan(at_, count);
    at_ += count;
    return p;
  }
  void skip(std::size_t count) { take(count); }
  void seek(std::size_t at) {
    if (at > bytes_.size()) {
      ranOut_ = true;
      at_ = bytes_.size();
      return;
    }
    at_ = at;
  }

 private:
  bool have(std::size_t count) {
    if (left() >= count) return true;
    ranOut_ = true;
    at_ = bytes_.size();
    return false;
  }
  std::span<const uint8_t> bytes_;
  std::size_t at_;
  bool ranOut_ = false;
};

}  // namespace formats
