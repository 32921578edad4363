#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/picture.h"
#include "formats/png/png_writer.h"

#include "host/front/front_end.h"
#include "host/run/options.h"
#include "host/scan/scan_lineart.h"
#include "pc/scan_source.h"
#include "sys/result.h"

// The SDL window, SANE and libtiff pull in dozens of shared libraries that a headless
// run or --version never needs, and libpng with zlib costs every start half a
// millisecond; they live in modules that the program loads when a window, a SANE
// source, a TIFF picture or a PNG file (or a printer's PDF page) is asked for. A module
// resolves the host's and the machine's functions from the program that loads it, so it
// holds only its own code.
namespace host {

// Entry points, looked up by these names in the modules. On failure they return null
// (false) and leave a one-line reason in `error`. They stay plain functions rather than
// returning sys::Result: they are found by name (dlsym) and called across two C++
// runtimes (the program's own, linked in, and the shared one of the module's libraries),
// so they pass only the types both lay out alike and no exception; the loaders below
// turn them into the host's error style.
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
// The same module reads JPEG and WebP (formats::readPictures), with the same type.
inline constexpr const char* photoEntry = "tessaronReadPhoto";
// --open's page cleaning on Leptonica: the page turned straight (`angle`: the skew
// found, degrees clockwise) and its black specks of at most `despeckle` pixels removed.
using CleanPageEntry = bool (*)(formats::Picture& page, bool deskew, int despeckle, double& angle,
                                std::string& error);
inline constexpr const char* cleanModule = "tessaron-clean.so";
inline constexpr const char* cleanEntry = "tessaronCleanPage";
// --open's --stitch, in the same module: the strips (named by `names`) into `out`.
using StitchEntry = bool (*)(const std::vector<formats::Picture>& strips, const std::vector<std::string>& names,
                             bool down, formats::Picture& out, std::string& error);
inline constexpr const char* stitchEntry = "tessaronStitch";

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

// The entry `entry` of the module file `module` in the program's module folder, or a
// one-line reason. The module stays loaded.
sys::Result<void*> moduleEntry(const char* module, const char* entry);

// The SDL window, or why the module cannot be loaded or no window can be opened.
sys::Result<std::unique_ptr<FrontEnd>> openWindow(const Options& options, const char* title);

// A SANE device as the document under the scanner (see host/scan/sane/scan_sane.h), or
// why not.
sys::Result<std::shared_ptr<pc::ScanSource>> loadSaneSource(const std::string& device,
                                                            std::optional<int> threshold, const ScanHead& head);

// Every page of a TIFF file in memory, by the converter's TIFF reader
// (formats::readTiff), or why not; `brokenOff` as readTiff's. The module's entry
// returns true with a reason in `error` for a file that breaks off after its first page.
sys::Result<std::vector<formats::Picture>> loadTiffPictures(std::span<const uint8_t> bytes,
                                                            std::string* brokenOff = nullptr);

// A JPEG or WebP picture in memory, by the converter's readers in the same module.
sys::Result<std::vector<formats::Picture>> loadPhotoPictures(std::span<const uint8_t> bytes);

// A line-art page deskewed and despeckled by the converter's tools; the skew found.
sys::Result<double> cleanPage(formats::Picture& page, bool deskew, int despeckle);

// Line-art strips stitched into one picture by the converter's --stitch.
sys::Result<formats::Picture> stitchPictures(const std::vector<formats::Picture>& strips,
                                             const std::vector<std::string>& names, bool down);

}  // namespace host
