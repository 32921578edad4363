#pragma once
#include <cstdint>
#include <memory>

namespace pc {

class Machine;

// The two parallel ports (LPT1 at 378h, LPT2 at 278h) and their printers.
//
// A port exists only when something is plugged into it; its base is then in the
// BIOS data area (0040:0008 for LPT1, 0040:000A for LPT2), otherwise that word is 0
// and the three ports read FFh like any undecoded port.
//
//   port      register  access
//   base + 0  data      write: latch the byte on the data lines; read: the latch
//   base + 1  status    read only, the printer's lines (below)
//   base + 2  control   write: the control lines (below); read: the latch, bits 5-7 as 1
//
// Status register (the bits as read; pins of the 25-pin connector):
//
//   bit  pin  line      read as
//    7   11   Busy      1 = not busy (the port inverts the Busy line)
//    6   10   nAck      0 for 10 us after the printer took a byte
//    5   12   PaperEnd  1 = out of paper
//    4   13   Select    1 = on line
//    3   15   nError    0 = error, 1 = no error
//   2-0        -        unused, read as 1
//
//   printer     status  notes
//   ready       DFh     DFh AND 98h = 98h is what "ready" means to a driver
//   busy        5Fh     on line, no error, still taking the last byte
//   off line    C7h     not busy, not selected, error
//   paper out   77h     busy, paper end, selected, error
//
// Control register (the bits as written):
//
//   bit  pin  line        written as
//    0    1   nStrobe     1 = strobe asserted; the printer takes the data byte on the
//                         edge from 0 to 1
//    1   14   nAutoFeed   1 = line feed after carriage return
//    2   16   nInit       0 = initialise the printer
//    3   17   nSelectIn   1 = select the printer
//    4    -   IRQ enable  (no interrupt is wired)
//
// Every access behaves as on the real port, but the port keeps the printer's status
// from the last time it asked and collects strobed bytes for as many as the printer
// promised to take (PrinterSink::readyBytes), handing them over in blocks.
class ParallelPorts {
 public:
  static constexpr uint16_t lpt1Base = 0x378;
  static constexpr uint16_t lpt2Base = 0x278;

  static constexpr uint8_t statusNotBusy = 0x80;
  static constexpr uint8_t statusNotAck = 0x40;
  static constexpr uint8_t statusPaperOut = 0x20;
  static constexpr uint8_t statusSelected = 0x10;
  static constexpr uint8_t statusNoError = 0x08;
  static constexpr uint8_t statusUnused = 0x07;

  static constexpr uint8_t controlStrobe = 0x01;
  static constexpr uint8_t controlAutoFeed = 0x02;
  static constexpr uint8_t controlInit = 0x04;
  static constexpr uint8_t controlSelectIn = 0x08;

  explicit ParallelPorts(Machine& machine);
  ~ParallelPorts();

  // Time passes with no byte sent (the host calls this from its polling loop), so
  // that a printer can act on a pause in the data. The bytes the port collected go to
  // the printer first.
  void idle();
  // The collected bytes to the printers now; before they are finished.
  void flush();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
