#pragma once
// The editor started with a scanner card and a known document under the hand, and
// the helpers to hold the capture's results against that document.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "pc/scanner_card.h"
#include "scan/scan_fixture.h"

namespace tess::testing {

// A document of `lines` lines of widthPixels, 1 = black; every byte a function of its
// line and column, so that a line out of place shows.
inline std::vector<std::vector<uint8_t>> patternDocument(int widthPixels, int lines) {
  std::vector<std::vector<uint8_t>> doc(static_cast<size_t>(lines));
  for (int y = 0; y < lines; ++y) {
    auto& line = doc[static_cast<size_t>(y)];
    line.resize(static_cast<size_t>((widthPixels + 7) / 8));
    for (size_t b = 0; b < line.size(); ++b)
      line[b] = static_cast<uint8_t>(y * 37 + b * 11 + (y >> 8) * 5 + 1);
  }
  return doc;
}

// What the card delivers for a document byte: white is a set bit.
inline uint8_t cardByte(const std::vector<std::vector<uint8_t>>& doc, int line, int byte) {
  return static_cast<uint8_t>(~doc[static_cast<size_t>(line)][static_cast<size_t>(byte)]);
}

struct ScannerSetup {
  const char* commandLine = "4V";  // scanner model digit, adapter letter
  pc::ScannerInterface kind = pc::ScannerInterface::b;
  uint16_t base = 0x2E1;
  uint8_t channel = 1;
  int headPixels = 1264;
  int dpi = 300;
  double linesPerSecond = 0;  // 0: as fast as the DMA takes them
  pc::AdapterKind adapter = pc::AdapterKind::vga;
  bool installed = true;
};

// The editor on a machine with the card and the document; the button is pressed at
// the first poll of the capture, and `stopWhen` (checked at every poll) holds the
// left button down once it returns true.
struct ScanRun {
  EditorRun run;
  std::vector<std::vector<uint8_t>> document;
  std::function<bool(const Editor&)> stopWhen;
  int polls = 0;

  ScanRun(const ScannerSetup& s, int documentLines)
      : run(s.adapter, s.commandLine), document(patternDocument(s.headPixels, documentLines)) {
    run.config.scannerInstalled = s.installed;
    run.config.scannerCard = {s.kind, s.base, s.channel};
    run.config.scanSource = std::make_shared<pc::ScanLines>(s.headPixels, document, s.dpi);
    run.config.scanLinesPerSecond = s.linesPerSecond;
  }

  bool start() { return !run.start().has_value(); }
  Editor& ed() { return *run.ed; }

  // Installs the poll hook for one capture.
  void armHand() {
    polls = 0;
    run.host.onPoll = [this](pc::Machine& m) {
      if (++polls == 1) m.scanner().pressButton();
      const bool stop = stopWhen && stopWhen(*run.ed);
      m.mouse().hostButtons(stop ? leftDown : 0);
      if (polls > 2'000'000) throw std::runtime_error("the capture does not end");
    };
  }
};

}  // namespace tess::testing
