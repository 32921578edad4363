#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "pc/clock.h"
#include "pc/printer_sink.h"
#include "pc/scan_source.h"
#include "pc/scanner_jumpers.h"

namespace pc {

// The video hardware installed in the machine.
enum class AdapterKind { vga, ega, cga, hercules, egaMono, vgaMono };

// What is plugged into the machine, chosen by the host before it starts.
struct MachineConfig {
  AdapterKind adapter = AdapterKind::vga;
  bool mouseInstalled = true;
  // Free conventional memory above the program, in KiB; 0 means all of it.
  uint32_t freeMemoryKb = 0;
  // DOS drive letter ('A'..'Z') to host folder. Unmapped A: and B: are floppy drives
  // that are not ready.
  std::map<char, std::filesystem::path> drives;
  char startDrive = 'C';
  // Where program files (fonts) are found for reading when the current folder lacks
  // them, as the DOS APPEND command did. Empty: no such search.
  std::filesystem::path dataDir;
  // The program's DOS command line (the PSP command tail), without the program name.
  std::string commandLine;
  Clock::Mode clockMode = Clock::Mode::virtualSteps;
  // What is on LPT1 and LPT2; null means no port at that BIOS address.
  std::shared_ptr<PrinterSink> lpt[2];
  // The scanner interface card and the document under the hand scanner.
  bool scannerInstalled = true;
  ScannerJumpers scannerCard;
  std::shared_ptr<ScanSource> scanSource;
  // How fast the hand moves down the document; 0 or less: as fast as the DMA takes the lines.
  double scanLinesPerSecond = 200.0;
};

}  // namespace pc
