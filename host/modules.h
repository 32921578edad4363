#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/picture.h"
#include "formats/png/png_writer.h"

#include "host/front_end.h"
#include "host/options.h"
#include "host/scan_lineart.h"
#include "pc/scan_source.h"

// The SDL window, SANE and libtiff pull in dozens of shared libraries that a headless
// run or --version never needs, and libpng with zlib costs every start half a
// millisecond; they live in modules that the program loads when a window, a SANE
// source, a TIFF picture or a PNG file (or a printer's PDF page) is asked for. A module
// resolves the host's and the machine's functions from the program that loads it, so it
// holds only its own code.
namespace host {

// Entry points, looked up by these names in the modules. On failure they return null
// (false) and leave a one-line reason in `error`.
using OpenWindowEntry = FrontEnd* (*)(const Options& options, const char* title, std::string& error);
using OpenSaneEntry = bool (*)(const std::string& device, std::optional<int> threshold, const ScanHead& head,
                               std::shared_ptr<pc::ScanSource>& source, std::string& error);
using ReadTiffEntry = bool (*)(std::span<const uint8_t> bytes, std::vector<formats::Picture>& pages,
                               std::string& error);
inline constexpr const char* windowModule = "tessaron-window.so";
inline constexpr const char* windowEntry = "tessaronOpenWindow";
inline constexpr const char* saneModule = "tessaron-sane.so";
inline constexpr const char* saneEntry = "tessaronOpenSane";
inline constexpr const char* tiffModule = "tessaron-tiff.so";
inline constexpr const char* tiffEntry = "tessaronReadTiff";

// Every use of libpng and zlib: the PNG encoder (formats/png/png_writer.h), the PNG
// reader (formats::readPng) and the Flate compression of the printer's PDF pages
// (formats/pdf/pdf_writer.h). The programs define those functions as forwarders to this
// table (host/png_calls.cpp).
struct PngCalls {
  bool (*encodePng1)(int width, int height, const uint8_t* rows, std::size_t stride, formats::PngDensity density,
                     std::vector<uint8_t>& out, std::string& error);
  bool (*readPng)(std::span<const uint8_t> bytes, formats::Picture& picture, std::string& error);
  bool (*flateRows)(std::span<const uint8_t> rows, std::vector<uint8_t>& out, std::string& error);
};
using PngCallsEntry = const PngCalls* (*)();
inline constexpr const char* pngModule = "tessaron-png.so";
inline constexpr const char* pngEntry = "tessaronPngCalls";

// The entry `entry` of the module file `module` in the program's module folder, or
// null with a one-line reason in `error`. The module stays loaded.
void* moduleEntry(const char* module, const char* entry, std::string& error);

// The SDL window. Throws std::runtime_error with a one-line reason when the module
// cannot be loaded or no window can be opened.
std::unique_ptr<FrontEnd> openWindow(const Options& options, const char* title);

// A SANE device as the document under the scanner (see host/scan_sane.h). Throws
// std::runtime_error with a one-line reason.
std::shared_ptr<pc::ScanSource> loadSaneSource(const std::string& device, std::optional<int> threshold,
                                               const ScanHead& head);

// Every page of a TIFF file in memory, by the converter's TIFF reader
// (formats::readTiff). Throws std::runtime_error with a one-line reason.
std::vector<formats::Picture> loadTiffPictures(std::span<const uint8_t> bytes);

}  // namespace host
