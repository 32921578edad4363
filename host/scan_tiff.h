#pragma once
#include <filesystem>

#include "host/scan_lineart.h"

namespace host {

// The first image of a TIFF file as grey, with its resolution (see readPicture).
// Throws std::runtime_error with a one-line reason. It lives in a module of its own,
// loaded when a TIFF picture is read, so that libtiff and the codecs it pulls in cost
// other runs nothing.
GreyImage readTiff(const std::filesystem::path& file, const ScanHead& head);

}  // namespace host
