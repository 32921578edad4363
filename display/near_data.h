#pragma once
#include <cstdint>

#include "pc/layout.h"

// Buffers the editor hands to DOS and the mouse driver by address, in its data
// segment (pc::layout::programDataSegment). Each has a fixed place here so that two
// never overlap.
namespace tess::nearData {

constexpr uint16_t segment = pc::layout::programDataSegment;

constexpr uint16_t fileName = 0x0000;      // 128 bytes: ASCIIZ path for DOS calls
constexpr uint16_t findRecord = 0x0080;    // 64 bytes: the DTA for find first/next (43 used)
constexpr uint16_t errorList = 0x00C0;     // 22 bytes: the DOS parameter list of function 5D0Ah
constexpr uint16_t cursorMasks = 0x0100;   // 64 bytes: 32 words for mouse function 9
constexpr uint16_t iconPictures = 0x0200;  // 1232 bytes: icons 0 to 10 for drawBox, 112 each
constexpr uint16_t logoPicture = 0x0700;   // 455 bytes: the logo, 13 bytes a row
constexpr uint16_t fileBuffer = 0x1000;    // 32 KiB: row buffers of one file read or write
constexpr uint16_t fileBufferSize = 0x8000;
// 1000:9000-FFFF belongs to pc::DosStream (stream buffers and its name area).

}  // namespace tess::nearData
