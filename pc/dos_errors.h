#pragma once
#include <cstdint>

// DOS error codes, returned in AX with the carry flag set.
namespace pc::dosError {

constexpr uint16_t invalidFunction = 0x01;
constexpr uint16_t fileNotFound = 0x02;
constexpr uint16_t pathNotFound = 0x03;
constexpr uint16_t tooManyOpenFiles = 0x04;
constexpr uint16_t accessDenied = 0x05;
constexpr uint16_t invalidHandle = 0x06;
constexpr uint16_t insufficientMemory = 0x08;
constexpr uint16_t invalidBlock = 0x09;
constexpr uint16_t invalidAccess = 0x0C;
constexpr uint16_t invalidDrive = 0x0F;
constexpr uint16_t notSameDevice = 0x11;
constexpr uint16_t noMoreFiles = 0x12;
// What the extended error (59h) says for an empty floppy drive. Real DOS would first
// ask "Abort, Retry, Fail?" through int 24h; answering Fail, the call returns this.
constexpr uint16_t driveNotReady = 0x15;
constexpr uint16_t seekError = 0x19;

}  // namespace pc::dosError
