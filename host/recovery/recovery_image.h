#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/host_integration.h"

namespace host {

// The screen's newer state of a part of the page, taken while the program rested:
// widthBytes by height bytes, a set bit white, as the page holds them.
struct ScreenPart {
  pc::ViewOnScreen view;
  std::vector<uint8_t> bytes;
};

// The picture a recovery copy holds: the page's rows, with the part of it that the
// screen showed newer laid over them, as the program itself would store it. Every
// function here only reads memory and writes into `out`, so that a signal handler may
// call it.
struct PageImage {
  const uint8_t* memory = nullptr;  // the machine's whole address space
  pc::PageLayout layout;
  const ScreenPart* screen = nullptr;  // or none

  static constexpr std::size_t maxRowBytes = (0xFFFFu + 7u) / 8u;

  std::size_t fileRowBytes() const { return (layout.width + 7u) / 8u; }
  std::size_t size() const { return fileRowBytes() * layout.height; }
  // All rows, fileRowBytes() each, into out (size() bytes).
  void compose(uint8_t* out) const;
  // One row, fileRowBytes() bytes, into out.
  void composeRow(uint32_t row, uint8_t* out) const;
  // Whether every pixel of the composed picture is white, without composing it.
  bool blank() const;
};

// FNV-1a of the composed picture, to tell whether it changed.
uint64_t pictureChecksum(const uint8_t* picture, std::size_t size);
// Whether every pixel of the composed picture is white.
bool pictureBlank(const uint8_t* picture, std::size_t rowBytes, uint16_t width, uint16_t height);

// The bytes before the rows of an uncompressed one-bit TIFF file in the layout the
// editor writes and reads: one strip per row, a set bit white.
std::vector<uint8_t> tiffHeader(uint16_t width, uint16_t height, uint16_t dpi);

}  // namespace host
