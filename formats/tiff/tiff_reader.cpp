#include "formats/tiff/tiff_reader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "formats/tiff/tiff_layout.h"

namespace tess {
namespace {

// A file row can be no wider than a 16-bit pixel width.
constexpr uint32_t maxFileRowBytes = (0xFFFFu + 7) / 8;

// Reads little-endian numbers and keeps count of the bytes consumed, which is the
// file position since the reader never seeks.
class DirectoryReader {
 public:
  explicit DirectoryReader(ByteSource& in) : in_(in) {}
  uint32_t position() const { return pos_; }

  std::optional<uint32_t> number(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      const int c = in_.getc();
      if (c < 0) return std::nullopt;
      ++pos_;
      v |= static_cast<uint32_t>(c) << (8 * i);
    }
    return v;
  }
  std::optional<uint32_t> u16() { return number(2); }
  std::optional<uint32_t> u32() { return number(4); }

  // Reads and drops bytes up to `target`; false when it lies behind or past the end.
  bool skipTo(uint32_t target) {
    if (target < pos_) return false;
    uint32_t left = target - pos_;
    if (auto rest = in_.remaining(); rest && *rest < left) return false;
    std::array<uint8_t, 512> scrap;
    while (left > 0) {
      const std::size_t n = std::min<std::size_t>(left, scrap.size());
      if (in_.read(scrap.data(), n) != n) return false;
      left -= static_cast<uint32_t>(n);
      pos_ += static_cast<uint32_t>(n);
    }
    return true;
  }

 private:
  ByteSource& in_;
  uint32_t pos_ = 0;
};

struct Entry {
  uint16_t tag = 0, type = 0;
  uint32_t count = 0, value = 0;
  // A SHORT sits in the low half of the value field.
  uint32_t number() const { return type == tiff::typeShort ? value & 0xFFFF : value; }
};

// The fields the reader looks at, as found in the directory.
struct Fields {
  std::optional<Entry> width, length, strips, bits, compression, samples;
  std::optional<uint32_t> pageTag;

  void take(const Entry& e) {
    switch (e.tag) {
      case tiff::imageWidth: width = e; break;
      case tiff::imageLength: length = e; break;
      case tiff::stripOffsets: strips = e; break;
      case tiff::bitsPerSample: bits = e; break;
      case tiff::compression: compression = e; break;
      case tiff::samplesPerPixel: samples = e; break;
      case tiff::pageTag: pageTag = e.value; break;
      default: break;
    }
  }

  // Only uncompressed one-bit data of a size a 16-bit count holds can be shown;
  // anything else would come out as noise.
  bool usable() const {
    auto isOne = [](const std::optional<Entry>& e) { return !e || e->number() == 1; };
    auto size = [](const std::optional<Entry>& e) { return e && e->number() >= 1 && e->number() <= 0xFFFF; };
    return size(width) && size(length) && strips && isOne(bits) && isOne(compression) && isOne(samples);
  }
};

std::optional<Entry> readEntry(DirectoryReader& r) {
  auto tag = r.u16(), type = r.u16();
  auto count = r.u32(), value = r.u32();
  if (!tag || !type || !count || !value) return std::nullopt;
  return Entry{static_cast<uint16_t>(*tag), static_cast<uint16_t>(*type), *count, *value};
}

// Where row r of the load goes, and how many of its bytes fit there.
class Destination {
 public:
  Destination(const WorkMemory& work, RowDestination kind, FarAddress start, uint16_t rowBytes)
      : kind_(kind), rowBytes_(rowBytes), walker_(start) {
    const uint32_t base = kind == RowDestination::merge ? pc::Memory::linear(work.reducedImage, 0)
                                                        : pc::Memory::linear(work.segment, 0);
    const uint32_t at = start.linear();
    if (at < base) return;
    const uint32_t delta = at - base;
    if (kind == RowDestination::merge) {
      regionEnd_ = base + 2 * 0x10000u;
      if (delta >= 2 * 0x10000u || rowBytes == 0) return;
      blockRowsLeft_ = 0x10000u / rowBytes;
      rowsPerBlock_ = blockRowsLeft_;
      blockStart_ = at;
      valid_ = true;
    } else {
      const uint32_t bank = delta >> 16, within = delta & 0xFFFF;
      if (bank >= static_cast<uint32_t>(page::banks) || within >= page::bytesPerBank) return;
      pageRow_ = static_cast<int32_t>(bank * page::rowsPerBank + within / page::bytesPerRow);
      pageColumn_ = within % page::bytesPerRow;
      valid_ = true;
    }
  }

  bool valid() const { return valid_; }

  // The current row's address and the bytes of it that may be stored (0: none fit,
  // and none of the later rows will either).
  uint16_t room() const {
    if (!valid_) return 0;
    if (kind_ == RowDestination::merge) {
      const uint32_t at = mergeAt();
      return at + rowBytes_ <= regionEnd_ ? rowBytes_ : 0;
    }
    if (pageRow_ >= page::height) return 0;
    return static_cast<uint16_t>(std::min<uint32_t>(rowBytes_, page::bytesPerRow - pageColumn_));
  }
  uint32_t address() const { return kind_ == RowDestination::merge ? mergeAt() : walker_.linear(); }

  void next() {
    if (kind_ == RowDestination::merge) {
      // After a block's last row the next starts in the next block at the same column.
      if (--blockRowsLeft_ == 0) {
        blockStart_ += 0x10000u;
        blockRowsLeft_ = rowsPerBlock_;
      }
      return;
    }
    ++pageRow_;
    walker_.next();
  }

 private:
  uint32_t mergeAt() const { return blockStart_ + (rowsPerBlock_ - blockRowsLeft_) * rowBytes_; }

  RowDestination kind_;
  uint16_t rowBytes_;
  bool valid_ = false;
  // page destinations
  PageRowWalker walker_;
  int32_t pageRow_ = 0;
  uint32_t pageColumn_ = 0;
  // merge destination
  uint32_t regionEnd_ = 0, blockStart_ = 0, rowsPerBlock_ = 0, blockRowsLeft_ = 0;
};

}  // namespace

TiffDirectory parseTiffDirectory(ByteSource& in) {
  DirectoryReader r(in);
  TiffDirectory out;
  auto fail = [&out](int16_t message) {
    out = TiffDirectory{};
    out.message = message;
    return out;
  };

  for (uint8_t expected : tiff::header) {
    auto b = r.number(1);
    if (!b || *b != expected) return fail(tiffNotTiff);
  }
  // Past the end of the file every comparison below fails.
  const auto count = r.u16();
  auto tag = r.u16();
  if (!count || !tag || *tag != tiff::subfileType) return fail(tiffTagError);
  auto type = r.u16();
  if (!type || *type != tiff::typeShort) return fail(tiffTypeError);
  auto n = r.u32();
  if (!n || *n != 1) return fail(tiffLengthError);
  auto value = r.u32();
  if (!value || *value != 1) return fail(tiffValueError);

  Fields fields;
  for (uint32_t i = 1; i < *count; ++i) {
    auto e = readEntry(r);
    if (!e) return fail(tiffLengthError);
    fields.take(*e);
  }
  if (!fields.usable()) return fail(tiffValueError);

  // With one row, or one strip, the field holds the data offset itself; otherwise it
  // points at the offset array, of which only the first entry is used: the rows are
  // taken to follow each other from there.
  const Entry strips = *fields.strips;
  const bool oneStrip = fields.length->value == 1 || strips.count == 1;
  uint32_t firstRow = strips.value;
  if (!oneStrip) {
    if (!r.skipTo(strips.value)) return fail(tiffValueError);
    auto first = r.u32();
    if (!first) return fail(tiffValueError);
    firstRow = *first;
  }
  if (!r.skipTo(firstRow)) return fail(tiffValueError);

  out.width = static_cast<uint16_t>(fields.width->number());
  out.rows = static_cast<uint16_t>(fields.length->number());
  out.pageTag = fields.pageTag;
  return out;
}

int16_t loadRows(pc::Memory& memory, const WorkMemory& work, RowDestination kind, FarAddress start,
                 uint16_t widthPixels, uint16_t rowCount, uint16_t fileRowBytes, ByteSource& in) {
  const auto rowBytes = static_cast<uint16_t>(widthPixels / 8);
  const uint32_t readBytes = kind == RowDestination::page ? rowBytes : fileRowBytes;
  if (readBytes > maxFileRowBytes) return -1;
  Destination dest(work, kind, start, rowBytes);
  if (!dest.valid()) return -1;
  // A file that ends early is found before anything is stored, so the page keeps
  // what it held.
  if (auto rest = in.remaining(); rest && *rest < uint64_t{readBytes} * rowCount) return -1;

  std::vector<uint8_t> row(readBytes);
  const auto keep = static_cast<uint16_t>(std::min<uint32_t>(rowBytes, readBytes));
  for (uint16_t i = 0; i < rowCount;) {
    const uint16_t room = std::min(dest.room(), keep);
    if (room == 0) break;
    if (room == readBytes && readBytes > 0) {
      // Rows that fit whole and follow each other in memory go straight into their
      // place, as many in one read as there are.
      const uint32_t first = dest.address();
      uint16_t rows = 0;
      Destination after = dest;
      while (i + rows < rowCount && after.address() == first + uint32_t{rows} * readBytes &&
             std::min(after.room(), keep) == readBytes) {
        ++rows;
        after.next();
      }
      const std::size_t bytes = std::size_t{rows} * readBytes;
      if (uint8_t* direct = memory.span(first, bytes)) {
        if (in.read(direct, bytes) != bytes) return -1;
        dest = after;
        i = static_cast<uint16_t>(i + rows);
        continue;
      }
    }
    if (in.read(row.data(), readBytes) != readBytes) return -1;
    memory.writeBlock(dest.address(), row.data(), room);
    dest.next();
    ++i;
  }
  return 0;
}

}  // namespace tess
