#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "pc/clock.h"
#include "pc/printer_sink.h"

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
class ParallelPort {
 public:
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

  // How long nAck stays low after the printer took a byte.
  static constexpr uint64_t ackPulseUs = 10;
  // The most bytes the port collects before it hands them to the printer.
  static constexpr std::size_t blockBytes = 4096;

  ParallelPort(std::shared_ptr<PrinterSink> sink, Clock& clock);
  ~ParallelPort();
  ParallelPort(const ParallelPort&) = delete;
  ParallelPort& operator=(const ParallelPort&) = delete;

  // The program's accesses to the three registers, each one step of the clock as
  // Machine::inp and Machine::outp take: for a driver that sends every byte with
  // four of them and has found its port once, so that each is a few inline
  // instructions instead of a call through the port bus.
  uint8_t inStatus() {
    clock_.step();
    return readStatus();
  }
  void outData(uint8_t value) {
    clock_.step();
    data_ = value;
  }
  void outControl(uint8_t value) {
    clock_.step();
    writeControl(value);
  }

  // The registers as the port bus decodes them; reg: 0 data, 1 status, 2 control.
  uint8_t read(unsigned reg) {
    if (reg == 1) return readStatus();
    return reg == 0 ? data_ : static_cast<uint8_t>(control_ | 0xE0);
  }
  void write(unsigned reg, uint8_t value) {
    if (reg == 0)
      data_ = value;
    else if (reg == 2)
      writeControl(value);
  }

  uint8_t readStatus() {
    if (pending_ >= limit_) [[unlikely]]
      refresh();
    if (!ackSeen_) return status_;
    const uint8_t ackLow = clock_.nowUs() < ackUntilUs_ ? statusNotAck : 0;
    return static_cast<uint8_t>(status_ & ~ackLow);
  }
  // The printer takes the data byte on the rising edge of the strobe line.
  void writeControl(uint8_t value) {
    const bool strobeEdge = (value & ~control_ & controlStrobe) != 0;
    control_ = static_cast<uint8_t>(value & 0x1F);
    if (strobeEdge) strobe();
  }

  // The collected bytes to the printer, for as long as it takes some. What it does
  // not take stays first in line.
  void handOff();
  // Time passes with no byte sent.
  void idle(uint64_t nowUs);
  // The bytes the printer took or is still offered, and the time of the last one.
  uint64_t bytesSent() const { return handed_ + pending_; }
  uint64_t lastByteUs() const { return pending_ ? timesUs_[pending_ - 1] : lastHandedUs_; }

 private:
  // A printer that is busy or off line does not answer the strobe: the byte is lost.
  // A printer that promised no more bytes gets the collected ones at once, so that it
  // sees every byte before its status is read again.
  void strobe() {
    if (pending_ >= limit_) [[unlikely]] {
      refresh();
      if (pending_ >= limit_) return;
    }
    const uint64_t now = clock_.nowUs();
    bytes_[pending_] = data_;
    timesUs_[pending_] = now;
    ackUntilUs_ = now + ackPulseUs;
    if (++pending_ == limit_) [[unlikely]] {
      handOff();
      limit_ = 0;
    }
  }
  // Hands over what is collected and asks the printer how it is now.
  [[gnu::noinline]] void refresh();

  std::shared_ptr<PrinterSink> sink_;
  Clock& clock_;
  uint8_t data_ = 0;
  uint8_t control_ = controlInit | controlSelectIn;
  // The status lines as the printer showed them when last asked.
  uint8_t status_ = 0xFF;
  // Bytes strobed but not yet handed to the printer, with their times, and how many
  // the printer promised to take as it is (counting those); at or below pending_: ask
  // again at the next access.
  std::size_t pending_ = 0;
  std::size_t limit_ = 0;
  // nAck goes high again at this time. In virtual time an access is a step longer
  // than the pulse, so that no later access sees it low.
  uint64_t ackUntilUs_ = 0;
  bool ackSeen_;
  uint64_t handed_ = 0;
  uint64_t lastHandedUs_ = 0;
  std::array<uint8_t, blockBytes> bytes_;
  std::array<uint64_t, blockBytes> timesUs_;
};

class ParallelPorts {
 public:
  static constexpr uint16_t lpt1Base = 0x378;
  static constexpr uint16_t lpt2Base = 0x278;

  static constexpr uint8_t statusNotBusy = ParallelPort::statusNotBusy;
  static constexpr uint8_t statusNotAck = ParallelPort::statusNotAck;
  static constexpr uint8_t statusPaperOut = ParallelPort::statusPaperOut;
  static constexpr uint8_t statusSelected = ParallelPort::statusSelected;
  static constexpr uint8_t statusNoError = ParallelPort::statusNoError;
  static constexpr uint8_t statusUnused = ParallelPort::statusUnused;

  static constexpr uint8_t controlStrobe = ParallelPort::controlStrobe;
  static constexpr uint8_t controlAutoFeed = ParallelPort::controlAutoFeed;
  static constexpr uint8_t controlInit = ParallelPort::controlInit;
  static constexpr uint8_t controlSelectIn = ParallelPort::controlSelectIn;

  explicit ParallelPorts(Machine& machine);
  ~ParallelPorts();

  // The port at `base` when something is plugged into it, else null.
  ParallelPort* at(uint16_t base) const {
    if (base == lpt1Base) return ports_[0].get();
    return base == lpt2Base ? ports_[1].get() : nullptr;
  }

  // Time passes with no byte sent (the host calls this from its polling loop), so
  // that a printer can act on a pause in the data. The bytes the port collected go to
  // the printer first.
  void idle();
  // The collected bytes to the printers now; before they are finished.
  void flush();
  // What both ports sent so far (ParallelPort::bytesSent), and when the last byte was.
  uint64_t bytesSent() const;
  uint64_t lastByteUs() const;

 private:
  Machine& machine_;
  std::array<std::unique_ptr<ParallelPort>, 2> ports_;  // LPT1, LPT2
};

}  // namespace pc
