#pragma once
// The part of zlib's interface that the virtual printer's PDF writer uses, for the
// browser build, which has no zlib: the data goes into stored deflate blocks.
#include <cstring>

#include "formats/deflate/stored_deflate.h"

using uLong = unsigned long;
using uLongf = unsigned long;
using Bytef = unsigned char;

constexpr int Z_OK = 0;
constexpr int Z_BUF_ERROR = -5;
constexpr int Z_BEST_SPEED = 1;

inline uLong compressBound(uLong size) { return static_cast<uLong>(formats::zlibStoredBound(size)); }

inline int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int /*level*/) {
  const auto stream = formats::zlibStored(source, sourceLen);
  if (stream.size() > *destLen) return Z_BUF_ERROR;
  std::memcpy(dest, stream.data(), stream.size());
  *destLen = static_cast<uLongf>(stream.size());
  return Z_OK;
}
