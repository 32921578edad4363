#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/picture.h"

#include "host/front_end.h"
#include "host/options.h"
#include "host/scan_lineart.h"
#include "pc/scan_source.h"

// The SDL window, SANE and libtiff pull in dozens of shared libraries that a headless
// run or --version never needs; they live in modules that the program loads when a
// window, a SANE source or a TIFF picture is asked for. A module resolves the host's and the machine's functions
// from the program that loads it, so it holds only its own code.
namespace host {

// Entry points, looked up by these names in the modules. On failure they return null
// (false) and leave a one-line reason in `error`.
using OpenWindowEntry = FrontEnd* (*)(const Options& options, const char* title, std::string& error);
using OpenSaneEntry = bool (*)(const std::string& device, std::optional<int> threshold, const ScanHead& head,
                               std::shared_ptr<pc::ScanSource>& source, std::string& error);
using ReadTiffEntry = bool (*)(std::span<const uint8_t> bytes, std::vector<convert::Picture>& pages,
                               std::string& error);
inline constexpr const char* windowModule = "tessaron-window.so";
inline constexpr const char* windowEntry = "tessaronOpenWindow";
inline constexpr const char* saneModule = "tessaron-sane.so";
inline constexpr const char* saneEntry = "tessaronOpenSane";
inline constexpr const char* tiffModule = "tessaron-tiff.so";
inline constexpr const char* tiffEntry = "tessaronReadTiff";

// The SDL window. Throws std::runtime_error with a one-line reason when the module
// cannot be loaded or no window can be opened.
std::unique_ptr<FrontEnd> openWindow(const Options& options, const char* title);

// A SANE device as the document under the scanner (see host/scan_sane.h). Throws
// std::runtime_error with a one-line reason.
std::shared_ptr<pc::ScanSource> loadSaneSource(const std::string& device, std::optional<int> threshold,
                                               const ScanHead& head);

// Every page of a TIFF file in memory, by the converter's TIFF reader
// (convert::readTiff). Throws std::runtime_error with a one-line reason.
std::vector<convert::Picture> loadTiffPictures(std::span<const uint8_t> bytes);

}  // namespace host
