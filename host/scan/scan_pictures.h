#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "formats/picture.h"
#include "host/scan/scan_lineart.h"
#include "sys/result.h"

namespace host {

// Every page of a picture file (or standard input for "-") that the converter reads,
// told apart by their first bytes. A TIFF file is read through the TIFF module, so
// that libtiff is mapped only when one is read; or a one-line reason (no file name).
// `brokenOff` as formats::readPictures's.
sys::Result<std::vector<formats::Picture>> readPictureFile(const std::string& file, std::string* brokenOff = nullptr);

// Reads a picture taken as the paper under the hand scanner: any picture the
// converter reads (PNG with its pHYs resolution, PBM/PGM/PPM, TIFF (the first page,
// with its resolution), CUT, IMG, PCX, OCR, MSP). Colour becomes grey by luminance
// and transparency is paper. Only the columns that reach the head are kept. The
// reason, "FILE: ...", when the file cannot be read.
sys::Result<GreyImage> readPicture(const std::filesystem::path& file, const ScanHead& head);

}  // namespace host
