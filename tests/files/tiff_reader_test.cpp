// The TIFF reader: what it accepts, the format messages, and where loaded rows go.
#include <functional>
#include <map>
#include <tuple>

#include "files/files_fixture.h"
#include "files/image_files.h"
#include "formats/tiff/tiff_reader.h"
#include "formats/tiff/tiff_writer.h"
#include "pc/dos_stream.h"
#include "ui/messages.h"

namespace files_test {
namespace {

using Bytes = std::vector<uint8_t>;
using tess::MemorySource;
using tess::RowDestination;

// One 12-byte directory entry, as tiffFile writes it. The value field is always written as four
// bytes, whatever the type says, so a case can set bits in the upper half of a short value.
struct Entry {
  uint16_t tag, type;
  uint32_t count, value;
};

// Appends the low n bytes of v, lowest byte first: put(b, 0x1234, 2) adds 34 12. n must not exceed
// 4, because a shift by 32 or more is undefined for a 32-bit value.
void put(Bytes& b, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The last four bytes are the directory offset, 8, which is also the length of this header.
// tiffFile and afterDirectory both rely on the directory following directly.
const Bytes kHeader = {0x49, 0x49, 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00};

// A file in the editor's layout: header, directory, a zero link, then `after`.
Bytes tiffFile(const std::vector<Entry>& entries, const Bytes& after, const Bytes& header = kHeader) {
  // A replacement header changes only these bytes. The directory still follows them, so a header
  // that names offset 16 does not match where the entries really are.
  Bytes b = header;
  put(b, static_cast<uint32_t>(entries.size()), 2);
  for (const Entry& e : entries) {
    put(b, e.tag, 2);
    put(b, e.type, 2);
    put(b, e.count, 4);
    put(b, e.value, 4);
  }
  put(b, 0, 4);
  b.insert(b.end(), after.begin(), after.end());
  return b;
}
// Offset of the first byte after the zero link: header, entry count, entries, link. Five entries
// give 8 + 2 + 60 + 4 = 74. It holds only for an 8-byte header.
uint32_t afterDirectory(size_t entries) { return static_cast<uint32_t>(8 + 2 + 12 * entries + 4); }

// 16 x 3 pixels: five entries, the strip array right after the directory, then the
// rows 11 22 / 33 44 / 55 66.
struct Sample {
  // Tag 255 comes first because the reader refuses a directory that starts with another tag. The
  // value 0 of tag 273 is a placeholder that file() replaces with the offset of the strip array.
  std::vector<Entry> entries = {{255, 3, 1, 1}, {256, 3, 1, 16}, {257, 3, 1, 3}, {273, 4, 3, 0}, {285, 3, 1, 7}};
  Bytes rows = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};

  // Finds the first entry with this tag, or appends a short one with value 0. The reference is
  // into the vector, so use it before another call can append and move the entries.
  Entry& tag(uint16_t t) {
    for (Entry& e : entries)
      if (e.tag == t) return e;
    entries.push_back({t, 3, 1, 0});
    return entries.back();
  }
  void drop(uint16_t t) { std::erase_if(entries, [t](const Entry& e) { return e.tag == t; }); }
  // The file with tag 273 pointing at the strip array, and the array at the rows.
  Bytes file() {
    // The offset depends on the final number of entries, so all additions and drops must come
    // before file(). With five entries the array is at 74 and the rows start at 86.
    const uint32_t array = afterDirectory(entries.size());
    for (Entry& e : entries)
      if (e.tag == 273 && e.value == 0) e.value = array;
    // Three 4-byte offsets, 12 bytes in all, are written even when a case changes the row count or
    // drops tag 273. For the plain sample they are 86, 88 and 90, as each row is two bytes, and
    // the file is 92 bytes long.
    Bytes after;
    const uint32_t firstRow = array + 12;
    for (uint32_t i = 0; i < 3; ++i) put(after, firstRow + 2 * i, 4);
    after.insert(after.end(), rows.begin(), rows.end());
    return tiffFile(entries, after);
  }
};

// Parses b and, if rest is given, drains the source into it. What ends up there shows the position
// the parser stopped at, which for an accepted file has to be the first pixel row.
tess::TiffDirectory parse(const Bytes& b, Bytes* rest = nullptr) {
  MemorySource in(b);
  tess::TiffDirectory d = parseTiffDirectory(in);
  if (rest) {
    rest->clear();
    for (int c; (c = in.getc()) >= 0;) rest->push_back(static_cast<uint8_t>(c));
  }
  return d;
}

// ---- rejected files

struct RejectCase {
  const char* label;
  std::function<Bytes()> file;
  int16_t message;
};

// Each call starts from a fresh Sample, and the change runs before file() computes the offsets, so
// a dropped or added entry still gives a consistent file.
Bytes sampleWith(const std::function<void(Sample&)>& change) {
  Sample s;
  change(s);
  return s.file();
}
Bytes truncated(Bytes b, size_t n) {
  b.resize(n);
  return b;
}
// Replaces the whole first entry and leaves the other four valid, so a refusal can only come from
// the field under test.
Bytes firstEntry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
  return sampleWith([&](Sample& s) { s.entries[0] = {tag, type, count, value}; });
}

// The cut lengths follow from the layout. Entries start at byte 10, so 17 bytes end inside the
// count of the first entry, and 40 bytes end inside the third, which starts at 34. Width 70000
// would become 4464 if it were cut to 16 bits, so the case shows that it is refused instead. A
// first value of 0x00010001 is refused although its low half is the valid 1, unlike the sizes,
// whose upper half is ignored for short types.
const RejectCase kRejected[] = {
    {"Empty", [] { return Bytes{}; }, tess::tiffNotTiff},
    {"BigEndian", [] { return Bytes{0x4D, 0x4D, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08}; }, tess::tiffNotTiff},
    {"DirectoryAt16", [] { return tiffFile({{255, 3, 1, 1}}, {}, {0x49, 0x49, 0x2A, 0, 0x10, 0, 0, 0}); },
     tess::tiffNotTiff},
    {"HeaderOnly", [] { return kHeader; }, tess::tiffTagError},
    {"FirstTag254", [] { return firstEntry(254, 3, 1, 1); }, tess::tiffTagError},
    {"FirstTypeLong", [] { return firstEntry(255, 4, 1, 1); }, tess::tiffTypeError},
    {"FirstCount2", [] { return firstEntry(255, 3, 2, 1); }, tess::tiffLengthError},
    {"FirstValue2", [] { return firstEntry(255, 3, 1, 2); }, tess::tiffValueError},
    {"FirstValueHighHalfSet", [] { return firstEntry(255, 3, 1, 0x00010001); }, tess::tiffValueError},
    {"EndsInFirstEntry", [] { return truncated(Sample().file(), 17); }, tess::tiffLengthError},
    {"DirectoryPastEnd", [] { return truncated(Sample().file(), 40); }, tess::tiffLengthError},
    {"NoWidth", [] { return sampleWith([](Sample& s) { s.drop(256); }); }, tess::tiffValueError},
    {"NoLength", [] { return sampleWith([](Sample& s) { s.drop(257); }); }, tess::tiffValueError},
    {"NoStrips", [] { return sampleWith([](Sample& s) { s.drop(273); }); }, tess::tiffValueError},
    {"ZeroWidth", [] { return sampleWith([](Sample& s) { s.tag(256).value = 0; }); }, tess::tiffValueError},
    {"ZeroRows", [] { return sampleWith([](Sample& s) { s.tag(257).value = 0; }); }, tess::tiffValueError},
    {"WidthOver16Bits", [] { return sampleWith([](Sample& s) { s.tag(256) = {256, 4, 1, 70000}; }); },
     tess::tiffValueError},
    {"Compressed", [] { return sampleWith([](Sample& s) { s.tag(259).value = 4; }); }, tess::tiffValueError},
    {"EightBitsPerSample", [] { return sampleWith([](Sample& s) { s.tag(258).value = 8; }); }, tess::tiffValueError},
    {"ThreeSamples", [] { return sampleWith([](Sample& s) { s.tag(277).value = 3; }); }, tess::tiffValueError},
    {"StripArrayBehind", [] { return sampleWith([](Sample& s) { s.tag(273).value = 4; }); }, tess::tiffValueError},
    {"StripArrayPastEnd", [] { return sampleWith([](Sample& s) { s.tag(273).value = 0xFFFFFFF0; }); },
     tess::tiffValueError},
    {"FirstRowBehind",
     [] {
       // The array starts at byte 74, so these two writes turn the first offset from 86 into 4, a
       // position the stream passed before it reached the array.
       Bytes b = Sample().file();
       b[afterDirectory(5)] = 4;  // the first strip offset now points into the header
       b[afterDirectory(5) + 1] = 0;
       return b;
     },
     tess::tiffValueError},
    {"FirstRowPastEnd",
     [] {
       Bytes b = Sample().file();
       // Sets the highest byte of the little-endian offset: 86 becomes 0x7F000056, far beyond the
       // 92 bytes of the file.
       b[afterDirectory(5) + 3] = 0x7F;
       return b;
     },
     tess::tiffValueError},
    {"StripArrayCutShort", [] { return truncated(Sample().file(), afterDirectory(5) + 2); }, tess::tiffValueError},
};

class RejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectTest, Message) {
  const auto& c = GetParam();
  const tess::TiffDirectory d = parse(c.file());
  EXPECT_EQ(d.message, c.message);
  // A refused directory must report no size and no carried value, even where the file held a valid
  // tag 256 or 285 before or after the bad entry.
  EXPECT_EQ(d.width, 0);
  EXPECT_FALSE(d.pageTag);
}

INSTANTIATE_TEST_SUITE_P(Files, RejectTest, ::testing::ValuesIn(kRejected), labelOf<RejectCase>);

// Every file in tests/files/malformed is refused with the message its name begins
// with ("46-...", "50-...").
TEST(MalformedFolder, EveryFileIsRefused) {
  const auto folder = testing_support::sourceDir() / "tests" / "files" / "malformed";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const std::string text = readFile(entry.path());
    const Bytes b(text.begin(), text.end());
    // The first two characters of the name are the expected message number. std::stoi throws if
    // they are not digits, so a misnamed file fails the test rather than being skipped.
    EXPECT_EQ(parse(b).message, std::stoi(name.substr(0, 2))) << name;
    ++seen;
  }
  // Without this an empty folder would pass, as the loop would check nothing.
  EXPECT_GT(seen, 0);
}

// ---- accepted files

struct AcceptCase {
  const char* label;
  std::function<Bytes()> file;
  uint16_t width, rows;
  // nullopt means that the file has no tag 285. That differs from a tag holding 0, which the
  // single-row writer case expects to get back.
  std::optional<uint32_t> pageTag;
  Bytes next;  // the bytes the stream is left at
};

// Encodes a page with the editor's own writer for a round trip. Only the first byte is 0x5A and
// the rest is 0xFF, so a stream left at 5A FF stands exactly at the start of the pixel data.
Bytes ownWriterFile(uint16_t width, uint16_t rows, uint32_t tag) {
  pc::Memory memory;
  const tess::WorkMemory work = testWorkMemory();
  Page page(memory, work);
  page.fill(0xFF);
  memory.write8(page.byteAddress(0, 0), 0x5A);
  tess::MemorySink sink;
  tess::encodeTiffImage(memory, {page.address(0, 0), width, rows}, tag, sink);
  return sink.bytes();
}

const AcceptCase kAccepted[] = {
    {"OwnWholePage", [] { return ownWriterFile(1264, 1242, 5); }, 1264, 1242, 5, {0x5A, 0xFF}},
    {"OwnSingleRow", [] { return ownWriterFile(64, 1, 0); }, 64, 1, 0, {0x5A, 0xFF}},
    {"Sample", [] { return Sample().file(); }, 16, 3, 7, {0x11, 0x22}},
    {"NoCarriedValue", [] { return sampleWith([](Sample& s) { s.drop(285); }); }, 16, 3, std::nullopt, {0x11}},
    {"AnyOrderAndUnknownTags",
     [] {
       // The first entry keeps its place because the reader demands tag 255 there. Tag 273 now
       // precedes both the row count and the width, so the reader cannot depend on having seen
       // them. The braced list copies the old entries before the assignment replaces them.
       return sampleWith([](Sample& s) {
         s.entries = {s.entries[0], {285, 4, 1, 9}, {40000, 2, 9, 1234}, s.entries[3], {259, 3, 1, 1},
                      s.entries[2], s.entries[1]};
       });
     },
     16, 3, 9, {0x11}},
    {"LaterDuplicateWins",
     [] { return sampleWith([](Sample& s) { s.entries.push_back({256, 3, 1, 8}); }); }, 8, 3, 7, {0x11}},
    {"SingleRowHoldsTheRowOffset",
     [] {
       Sample s;
       s.tag(257).value = 1;
       // With a single row the value is the offset of the row itself, not of an array. It is 74 +
       // 2 = 76, past the two EE bytes, so the stream must be left at 77 88.
       s.tag(273) = {273, 4, 1, afterDirectory(5) + 2};
       Bytes b = tiffFile(s.entries, {0xEE, 0xEE, 0x77, 0x88});
       return b;
     },
     16, 1, 7, {0x77, 0x88}},
    {"OneStripOfManyRows",
     [] {
       Sample s;
       // A count of 1 with three rows means one strip holding them all, so the value points
       // straight at the pixels. tiffFile is called directly because file() would put a strip
       // array in front of them.
       s.tag(273) = {273, 4, 1, afterDirectory(5)};
       return tiffFile(s.entries, s.rows);
     },
     16, 3, 7, {0x11, 0x22}},
    {"ShortTypedSizesIgnoreHighHalf",
     [] { return sampleWith([](Sample& s) { s.tag(256).value = 0xABCD0010; }); }, 16, 3, 7, {0x11}},
};

class AcceptTest : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(AcceptTest, SizeTagAndPosition) {
  const auto& c = GetParam();
  Bytes rest;
  const tess::TiffDirectory d = parse(c.file(), &rest);
  ASSERT_EQ(d.message, 0);
  EXPECT_EQ(d.width, c.width);
  EXPECT_EQ(d.rows, c.rows);
  EXPECT_EQ(d.pageTag, c.pageTag);
  // Must stop the test on failure, since the next line would otherwise step past the end of rest.
  ASSERT_GE(rest.size(), c.next.size());
  EXPECT_EQ(Bytes(rest.begin(), rest.begin() + static_cast<long>(c.next.size())), c.next);
}

INSTANTIATE_TEST_SUITE_P(Files, AcceptTest, ::testing::ValuesIn(kAccepted), labelOf<AcceptCase>);

// ---- loading rows

struct LoadCase {
  const char* label;
  RowDestination kind;
  uint32_t start;  // page: row * 158 + column; merge: byte offset in the ReducedImage
  // fileRowBytes matters only for clipped and merge loads. Page loads take widthPixels / 8 bytes
  // per row from the file, so their cases give 0.
  uint16_t widthPixels, rowCount, fileRowBytes;
  uint32_t fileRows;  // rows in the file
  int16_t result;
};

// The limits worked out: 600 pixels are 75 bytes, so 873 rows fit in a 64 KB block and the last 27
// of 900 go to the second. At 158 bytes a block holds 414 rows, two hold 828, and 72 of 900 are
// dropped. Five rows from row 1240 leave two on the page, and 16 bytes from column 150 leave
// eight. Dropped data still counts as success, but a file one row short returns -1.
const LoadCase kLoads[] = {
    {"PageAcrossBanks", RowDestination::page, 412 * 158 + 10, 16, 3, 0, 3, 0},
    {"PageWholeRows", RowDestination::page, 0, 1264, 1242, 0, 1242, 0},
    {"ClippedKeepsLeftBytes", RowDestination::pageClipped, 0, 1264, 20, 200, 20, 0},
    {"MergeRowsPerBlock", RowDestination::merge, 0, 600, 900, 75, 900, 0},
    {"MergeLeftOfWideRows", RowDestination::merge, 0, 840, 1242, 158, 1242, 0},
    {"PageRowsPastTheBottomDropped", RowDestination::page, 1240 * 158, 64, 5, 0, 5, 0},
    {"PageBytesPastTheRowDropped", RowDestination::page, 5 * 158 + 150, 128, 3, 0, 3, 0},
    {"MergeRowsPastTheRegionDropped", RowDestination::merge, 0, 1264, 900, 158, 900, 0},
    {"ShortFileStoresNothing", RowDestination::page, 0, 64, 10, 0, 9, -1},
    {"ShortClippedFileStoresNothing", RowDestination::pageClipped, 0, 64, 10, 20, 9, -1},
};

class LoadTest : public ::testing::TestWithParam<LoadCase> {
 protected:
  uint32_t pageStart(uint32_t rowColumn) const {
    return page.byteAddress(static_cast<int>(rowColumn / 158), static_cast<int>(rowColumn % 158));
  }
  pc::Memory memory;
  tess::WorkMemory work = testWorkMemory();
  // Built from memory and work, so it must be declared after both: members are initialized in
  // declaration order.
  Page page{memory, work};
};

// An independent model of where each stored byte lands, checked over the whole page
// and ReducedImage and the memory around them.
TEST_P(LoadTest, WritesOnlyWhereRowsBelong) {
  const auto& c = GetParam();
  const uint32_t regionBegin = pc::Memory::linear(work.segment, 0) - 0x1000;
  const uint32_t regionEnd = pc::Memory::linear(work.reducedImage, 0) + 0x20000 + 0x1000;
  // Gives every byte a known background value, including 4 KB on either side, so that a stray
  // write shows up as well as a missing one.
  for (uint32_t a = regionBegin; a < regionEnd; ++a) memory.write8(a, static_cast<uint8_t>(a * 7 + 3));

  const uint32_t readBytes = c.kind == RowDestination::page ? c.widthPixels / 8u : c.fileRowBytes;
  Bytes file(readBytes * c.fileRows);
  // The i / 251 term breaks the 256-byte period of i * 13, so data taken from 256 bytes too far on
  // does not look right by chance.
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 13 + i / 251);

  std::map<uint32_t, uint8_t> expected;
  const uint32_t rowBytes = c.widthPixels / 8u;
  // For a failing load the map stays empty, so the final scan demands that not one byte was
  // changed, including rows that could be read before the file ran out.
  if (c.result == 0) {
    for (uint32_t i = 0; i < c.rowCount; ++i) {
      // Rows wider in the file than in the image keep their left part: 200 file bytes against 158
      // leave 158. The source index still advances by the full file row.
      const uint32_t keep = std::min(rowBytes, readBytes);
      for (uint32_t b = 0; b < keep; ++b) {
        if (c.kind == RowDestination::merge) {
          // Rows are never split between blocks. At 105 bytes a row, 624 fit and the last 16 bytes
          // of the block stay untouched.
          const uint32_t perBlock = 65536 / rowBytes;
          if (i >= 2 * perBlock) break;
          expected[pc::Memory::linear(work.reducedImage, 0) + 0x10000 * (i / perBlock) + (i % perBlock) * rowBytes +
                   b] = file[i * readBytes + b];
        } else {
          const uint32_t row = c.start / 158 + i, column = c.start % 158 + b;
          // A byte past column 157 is dropped, not carried into the next row.
          if (row >= 1242 || column >= 158) continue;
          expected[page.byteAddress(static_cast<int>(row), static_cast<int>(column))] = file[i * readBytes + b];
        }
      }
    }
  }

  MemorySource in(file);
  const tess::FarAddress start =
      c.kind == RowDestination::merge
          ? tess::FarAddress{work.reducedImage, static_cast<uint16_t>(c.start)}
          : page.address(static_cast<int>(c.start / 158), static_cast<int>(c.start % 158));
  EXPECT_EQ(tess::loadRows(memory, work, c.kind, start, c.widthPixels, c.rowCount, c.fileRowBytes, in), c.result);

  int wrong = 0;
  // Stops after five mismatches, as one misplaced row could otherwise report thousands.
  for (uint32_t a = regionBegin; a < regionEnd && wrong < 5; ++a) {
    auto it = expected.find(a);
    const uint8_t want = it != expected.end() ? it->second : static_cast<uint8_t>(a * 7 + 3);
    if (memory.read8(a) != want) {
      ADD_FAILURE() << std::hex << "at " << a << ": " << int{memory.read8(a)} << " instead of " << int{want};
      ++wrong;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Destinations, LoadTest, ::testing::ValuesIn(kLoads), labelOf<LoadCase>);

TEST(LoadRows, RefusesAStartOutsideItsRegion) {
  pc::Memory memory;
  const tess::WorkMemory work = testWorkMemory();
  // Two rows of 8 bytes need only 16 of these 100, so -1 cannot come from a short file. Offset
  // 65412 is 414 * 158, where a further row of 158 bytes would run past the 64 KB segment.
  const Bytes file(100, 0);
  for (auto [kind, start] : {std::pair{RowDestination::page, tess::FarAddress{0x1000, 0}},
                             std::pair{RowDestination::page, tess::FarAddress{work.segment, 65412}},
                             std::pair{RowDestination::page, tess::FarAddress{work.reducedImage, 0}},
                             std::pair{RowDestination::merge, tess::FarAddress{work.segment, 0}}}) {
    MemorySource in(file);
    EXPECT_EQ(tess::loadRows(memory, work, kind, start, 64, 2, 8, in), -1);
  }
}

// ---- the editor's calls on a DOS stream

class EditorReadTest : public ::testing::Test {
 protected:
  std::unique_ptr<pc::DosStream> openWith(const Bytes& b) {
    writeFile(fx.file("PIC.TIF"), b);
    return pc::DosStream::open(*fx.machine, "PIC.TIF", "rb");
  }
  EditorFixture fx;
};

TEST_F(EditorReadTest, FormatErrorShowsItsMessage) {
  // A value from an earlier file, which must survive each failed read below.
  fx.ed->files.pageTagValue = 3;
  for (auto [file, message, closed] : {std::tuple{Bytes{0x4D, 0x4D}, 46, true},
                                       std::tuple{firstEntry(254, 3, 1, 1), 47, false},
                                       std::tuple{sampleWith([](Sample& s) { s.drop(256); }), 50, false}}) {
    auto stream = openWith(file);
    ASSERT_TRUE(stream);
    fx.host.statusTexts.clear();
    uint16_t w = 1, r = 1;
    EXPECT_EQ(tess::readTiffDirectory(*fx.ed, *stream, w, r), -1);
    ASSERT_EQ(fx.host.statusTexts.size(), 1u);
    EXPECT_EQ(fx.host.statusTexts[0], tess::StatusMessage[static_cast<size_t>(message)]);
    // getc() returning -1 without eof() tells a closed stream from one that has reached its end.
    // Only the not-a-TIFF case closes it; after the other two errors it can still be read.
    EXPECT_EQ(stream->getc() == -1 && !stream->eof(), closed) << message;
    EXPECT_EQ(fx.ed->files.pageTagValue, 3u);
    fx.ed->app.status.lastText = nullptr;
  }
  EXPECT_EQ(fx.host.bells, 0);
}

TEST_F(EditorReadTest, CarriesTheValueAndLoads) {
  auto stream = openWith(Sample().file());
  ASSERT_TRUE(stream);
  uint16_t w = 0, r = 0;
  ASSERT_EQ(tess::readTiffDirectory(*fx.ed, *stream, w, r), 0);
  EXPECT_EQ(fx.ed->files.pageTagValue, 7u);
  // Depends on the read just before, which left the stream at the first row. The load starts at
  // column 2 with two bytes per row, so the last byte of the third row, 66, lands in row 2, column
  // 3.
  ASSERT_EQ(tess::loadImageRows(*fx.ed, RowDestination::page, fx.page->address(0, 2), 16, 3, 2, *stream), 0);
  EXPECT_EQ(fx.machine->memory().read8(fx.page->byteAddress(2, 3)), 0x66);

  // A directory without tag 285 leaves the carried value alone.
  stream = openWith(sampleWith([](Sample& s) { s.drop(285); }));
  ASSERT_EQ(tess::readTiffDirectory(*fx.ed, *stream, w, r), 0);
  EXPECT_EQ(fx.ed->files.pageTagValue, 7u);
}

}  // namespace
}  // namespace files_test
