#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/page.h"
#include "pc/machine.h"
#include "print/print_job.h"
#include "ui/editor.h"

namespace tess::testing_print {

// A printer on LPT1 that takes every byte, or turns busy or off line after a number
// of bytes.
struct Printer : pc::PrinterSink {
  Status before = Status::ready;
  Status after = Status::ready;
  std::size_t turnAfter = SIZE_MAX;
  std::vector<uint8_t> bytes;
  Status status() const override { return bytes.size() < turnAfter ? before : after; }
  void write(uint8_t b, uint64_t) override { bytes.push_back(b); }
};

// A machine with a white page at 2000:0000 and a printer on LPT1 only.
struct PrintFixture {
  std::shared_ptr<Printer> printer = std::make_shared<Printer>();
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<Editor> ed;

  PrintFixture() {
    pc::MachineConfig config;
    config.lpt[0] = printer;
    machine = std::make_unique<pc::Machine>(config);
    ed = std::make_unique<Editor>(*machine);
    WorkMemory& w = ed->display.work;
    w.segment = 0x2000;
    w.undoBuffer = static_cast<uint16_t>(w.segment + workMemory::undoBufferOffset);
    machine->memory().fill(pc::Memory::linear(w.segment, 0), 0xFF, 3 * 0x10000);
  }

  uint32_t pixelByte(int x, int y) const {
    return pageRow(ed->display.work, static_cast<int16_t>(y)).linear() + static_cast<uint32_t>(x / 8);
  }
  void setBlack(int x, int y) {
    const uint32_t a = pixelByte(x, y);
    machine->memory().write8(a, static_cast<uint8_t>(machine->memory().read8(a) & ~(0x80 >> (x % 8))));
  }
  void fillBlack(int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) setBlack(x, y);
  }
  PrintJob job(int byteColumn, int top, int widthPixels, int rows) const {
    PrintJob j;
    j.sourceAddress = pageAddress(ed->display.work, static_cast<int16_t>(byteColumn), static_cast<int16_t>(top));
    j.widthPixels = static_cast<int16_t>(widthPixels);
    j.rowCount = static_cast<int16_t>(rows);
    return j;
  }
};

// One ESC * graphics line of a dot-matrix stream and the spacing command after it.
struct GraphicsLine {
  uint8_t mode = 0;
  uint16_t columns = 0;
  std::vector<uint8_t> data;  // columns x bytes per column
  std::vector<uint8_t> after;  // the bytes up to the next ESC *
};

// Splits a stream made only of ESC * lines and their spacing commands.
inline std::vector<GraphicsLine> graphicsLines(const std::vector<uint8_t>& s) {
  std::vector<GraphicsLine> lines;
  std::size_t i = 0;
  while (i + 5 <= s.size() && s[i] == 0x1B && s[i + 1] == '*') {
    GraphicsLine g;
    g.mode = s[i + 2];
    g.columns = static_cast<uint16_t>(s[i + 3] | (s[i + 4] << 8));
    const std::size_t per = g.mode >= 32 ? 3 : 1;
    const std::size_t n = g.columns * per;
    i += 5;
    g.data.assign(s.begin() + static_cast<long>(i), s.begin() + static_cast<long>(std::min(s.size(), i + n)));
    i += n;
    while (i < s.size() && !(s[i] == 0x1B && i + 1 < s.size() && s[i + 1] == '*')) g.after.push_back(s[i++]);
    lines.push_back(std::move(g));
  }
  return lines;
}

}  // namespace tess::testing_print
