#pragma once
#include <filesystem>

#include "host/scan_lineart.h"

namespace host {

// Reads a picture taken as the paper under the hand scanner: any picture the
// converter reads (PNG with its pHYs resolution, PBM/PGM/PPM, TIFF (the first page,
// with its resolution), CUT, IMG, PCX, OCR, MSP), told apart by their first bytes.
// Colour becomes grey by luminance and transparency is paper. Only the columns that reach the head are kept. Throws
// std::runtime_error with a one-line reason when the file cannot be read.
GreyImage readPicture(const std::filesystem::path& file, const ScanHead& head);

}  // namespace host
