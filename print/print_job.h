#pragma once
#include <cstdint>
#include <vector>

#include "display/page.h"

namespace tess {

enum : int16_t { alignLeft = 1, alignCentre = 2, alignRight = 3 };
enum : int16_t { pins9 = 0, pins24 = 1 };

// A rectangle of the PageBuffer and how to print it, for the length of one job.
struct PrintJob {
  // Far address of the rectangle's top-left byte: segment in the high word. Rows
  // follow at rowStride bytes and continue in the next bank after its last row.
  uint32_t sourceAddress = 0;
  int16_t widthPixels = 0;  // a multiple of 8
  int16_t rowCount = 0;
  int16_t rowStride = page::bytesPerRow;
  int16_t invert = 0;  // 1: white pixels print
  int16_t alignment = alignLeft;
  int16_t rotate = 0;   // 1: turned 90 degrees clockwise
  int16_t density = 1;  // index into the printer's density or size table, from 1
  int16_t port = 1;     // 1: LPT1, otherwise LPT2
  int16_t pins = pins9;
};

constexpr uint32_t farAddress(uint16_t segment, uint16_t offset) {
  return (static_cast<uint32_t>(segment) << 16) | offset;
}

// The far address of the page byte at (column byte, row).
inline uint32_t pageAddress(const WorkMemory& work, int16_t byteColumn, int16_t row) {
  const PageRow r = pageRow(work, row);
  return farAddress(r.segment, static_cast<uint16_t>(r.offset + byteColumn));
}

// The linear addresses of the job's rows, top to bottom.
std::vector<uint32_t> jobRowAddresses(const PrintJob& job);

}  // namespace tess
