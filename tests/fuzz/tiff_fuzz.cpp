// The TIFF reader on arbitrary files: the directory is parsed and the rows are
// loaded into every destination, with the sizes the retrieve flow would pass and
// with the file's own unclamped sizes. Any access outside the page or the
// ReducedImage shows up as a write outside their bounds in the guard bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "formats/tiff/tiff_reader.h"
#include "pc/memory.h"

namespace {

constexpr uint16_t pageSegment = 0x2000;
constexpr uint16_t reducedSegment = pageSegment + 0x3000;
constexpr uint8_t guard = 0xA5;

// The whole address space, with the page and the ReducedImage where the editor puts them.
struct Target {
  std::unique_ptr<pc::Memory> memory = std::make_unique<pc::Memory>();
  tess::WorkMemory work{.segment = pageSegment, .reducedImage = reducedSegment};
};

void checkGuards(const pc::Memory& m) {
  const uint32_t below = pc::Memory::linear(pageSegment, 0) - 0x100;
  const uint32_t above = pc::Memory::linear(reducedSegment, 0) + 0x20000;
  for (uint32_t a = below; a < below + 0x100; ++a)
    if (m.read8(a) != guard) std::abort();
  for (uint32_t a = above; a < above + 0x100; ++a)
    if (m.read8(a) != guard) std::abort();
  // The spare bytes at the end of each page bank hold no pixels and are never loaded.
  for (uint32_t bank = 0; bank < 3; ++bank)
    for (uint32_t a = 65412; a < 65536; ++a)
      if (m.read8(pc::Memory::linear(pageSegment, 0) + bank * 0x10000 + a) != guard) std::abort();
}

void load(Target& w, const uint8_t* data, size_t size, tess::RowDestination kind, tess::FarAddress start,
          uint16_t width, uint16_t rows, uint16_t fileRowBytes) {
  tess::MemorySource in({data, size});
  if (tess::parseTiffDirectory(in).message != 0) return;
  tess::loadRows(*w.memory, w.work, kind, start, width, rows, fileRowBytes, in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Target w;
  w.memory->fill(pc::Memory::linear(pageSegment, 0) - 0x100, guard, 0x50000 + 0x200);

  tess::MemorySource in({data, size});
  const tess::TiffDirectory d = tess::parseTiffDirectory(in);
  if (d.message != 0) return 0;
  using tess::RowDestination;
  const uint16_t fileRowBytes = static_cast<uint16_t>((d.width + 7u) / 8u);
  const uint16_t pageWidth = static_cast<uint16_t>(std::min(8u * fileRowBytes, 1264u));
  const uint16_t pageRows = std::min<uint16_t>(d.rows, 1242);
  const uint16_t mergeBytes = fileRowBytes > 105 ? 105 : fileRowBytes;
  const tess::FarAddress page{pageSegment, 0};
  const tess::FarAddress reduced{reducedSegment, 0};

  load(w, data, size, RowDestination::page, page, pageWidth, pageRows, 0);
  load(w, data, size, RowDestination::pageClipped, page, pageWidth, pageRows, fileRowBytes);
  load(w, data, size, RowDestination::merge, reduced, static_cast<uint16_t>(8 * mergeBytes), pageRows,
       fileRowBytes);
  // The loader must hold on its own, whatever sizes and start it is given.
  const tess::FarAddress late{static_cast<uint16_t>(pageSegment + 0x2000),
                              static_cast<uint16_t>(d.width % 65412)};
  load(w, data, size, RowDestination::page, late, static_cast<uint16_t>(d.width & ~7u), d.rows, 0);
  load(w, data, size, RowDestination::merge, reduced, static_cast<uint16_t>(d.width & ~7u), d.rows, d.rows);
  checkGuards(*w.memory);
  return 0;
}
