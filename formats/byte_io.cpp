#include "formats/byte_io.h"

#include <algorithm>
#include <cstring>

#include "pc/dos_stream.h"

namespace tess {

std::size_t StreamSink::write(const void* data, std::size_t count) { return stream_.write(data, count); }

int StreamSource::getc() { return stream_.getc(); }

std::size_t StreamSource::read(void* out, std::size_t count) { return stream_.read(out, count); }

std::optional<uint32_t> StreamSource::remaining() {
  const int32_t here = stream_.tell();
  if (here < 0 || !stream_.seek(0, pc::DosStream::seekEnd)) return std::nullopt;
  const int32_t end = stream_.tell();
  if (!stream_.seek(here, pc::DosStream::seekSet) || end < here) return std::nullopt;
  return static_cast<uint32_t>(end - here);
}

std::size_t MemorySink::write(const void* data, std::size_t count) {
  std::size_t n = count;
  if (capacity_) n = std::min(count, *capacity_ - std::min(*capacity_, bytes_.size()));
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + n);
  return n;
}

int MemorySource::getc() { return pos_ < bytes_.size() ? bytes_[pos_++] : -1; }

std::size_t MemorySource::read(void* out, std::size_t count) {
  const std::size_t n = std::min(count, bytes_.size() - pos_);
  if (n) std::memcpy(out, bytes_.data() + pos_, n);
  pos_ += n;
  return n;
}

std::optional<uint32_t> MemorySource::remaining() { return static_cast<uint32_t>(bytes_.size() - pos_); }

}  // namespace tess
