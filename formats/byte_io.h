#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pc {
class DosStream;
}

namespace tess {

// Where a writer's bytes go: a DOS stream in the program, a byte vector in tests and
// benchmarks. write returns the count taken; fewer than asked means the disk is full
// or the write failed.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual std::size_t write(const void* data, std::size_t count) = 0;
  bool writeAll(const void* data, std::size_t count) { return write(data, count) == count; }
};

// Where the TIFF reader's bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int getc() = 0;  // -1 at the end or on an error
  virtual std::size_t read(void* out, std::size_t count) = 0;
  // Bytes left from the current position to the end, when that can be told.
  virtual std::optional<uint32_t> remaining() = 0;
};

class StreamSink final : public ByteSink {
 public:
  explicit StreamSink(pc::DosStream& stream) : stream_(stream) {}
  std::size_t write(const void* data, std::size_t count) override;

 private:
  pc::DosStream& stream_;
};

class StreamSource final : public ByteSource {
 public:
  explicit StreamSource(pc::DosStream& stream) : stream_(stream) {}
  int getc() override;
  std::size_t read(void* out, std::size_t count) override;
  std::optional<uint32_t> remaining() override;

 private:
  pc::DosStream& stream_;
};

// Collects the bytes; with a capacity it takes no more than that many in all, as a
// disk that fills up.
class MemorySink final : public ByteSink {
 public:
  MemorySink() = default;
  explicit MemorySink(std::size_t capacity) : capacity_(capacity) {}
  std::size_t write(const void* data, std::size_t count) override;
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }

 private:
  std::vector<uint8_t> bytes_;
  std::optional<std::size_t> capacity_;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  int getc() override;
  std::size_t read(void* out, std::size_t count) override;
  std::optional<uint32_t> remaining() override;

 private:
  std::span<const uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace tess
