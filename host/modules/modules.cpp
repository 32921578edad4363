#include "host/modules/modules.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

namespace {

// A program in the build tree loads the modules built beside it, an installed one
// the modules of its installation, found relative to itself whatever the prefix.
fs::path moduleDir() {
  const fs::path build = TESSARON_BUILD_MODULE_DIR;
  fs::path installed = TESSARON_MODULE_DIR;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto rel = exe.lexically_relative(build);
    if (!rel.empty() && *rel.begin() != "..") return build;
    if (installed.is_relative()) installed = (exe.parent_path() / installed).lexically_normal();
  }
  if (fs::is_directory(installed, ec)) return installed;
  return build;
}

}  // namespace

// Modules stay loaded until the program ends: the objects they made may live that long.
sys::Result<void*> moduleEntry(const char* module, const char* entry) {
  const fs::path file = moduleDir() / module;
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    return sys::fail(why ? why : ("cannot load " + file.string()));
  }
  void* symbol = dlsym(handle, entry);
  if (!symbol) return sys::fail(file.string() + " has no " + entry);
  return symbol;
}

sys::Result<std::unique_ptr<FrontEnd>> openWindow(const Options& options, const char* title) {
  const sys::Result<void*> entry = moduleEntry(windowModule, windowEntry);
  if (!entry) return entry.failure();
  std::string error;
  std::unique_ptr<FrontEnd> window(reinterpret_cast<OpenWindowEntry>(*entry)(options, title, error));
  if (!window) return sys::fail(error);
  return window;
}

sys::Result<std::shared_ptr<pc::ScanSource>> loadSaneSource(const std::string& device,
                                                            std::optional<int> threshold, const ScanHead& head) {
#ifndef TESSARON_HAVE_SANE
  (void)device;
  (void)threshold;
  (void)head;
  return sys::fail("this build has no SANE support");
#else
  const sys::Result<void*> entry = moduleEntry(saneModule, saneEntry);
  if (!entry) return entry.failure();
  std::string error;
  std::shared_ptr<pc::ScanSource> source;
  if (!reinterpret_cast<OpenSaneEntry>(*entry)(device, threshold, head, source, error)) return sys::fail(error);
  return source;
#endif
}

sys::Result<std::vector<formats::Picture>> loadTiffPictures(std::span<const uint8_t> bytes,
                                                            std::string* brokenOff) {
  const sys::Result<void*> entry = moduleEntry(tiffModule, tiffEntry);
  if (!entry) return entry.failure();
  std::string error;
  std::vector<formats::Picture> pages;
  if (!reinterpret_cast<ReadTiffEntry>(*entry)(bytes, pages, error)) return sys::fail(error);
  if (!error.empty()) {
    if (!brokenOff) return sys::fail("page " + std::to_string(pages.size() + 1) + ": " + error);
    *brokenOff = error;
  }
  return pages;
}

sys::Result<std::vector<formats::Picture>> loadPhotoPictures(std::span<const uint8_t> bytes) {
  const sys::Result<void*> entry = moduleEntry(tiffModule, photoEntry);
  if (!entry) return entry.failure();
  std::string error;
  std::vector<formats::Picture> pages;
  if (!reinterpret_cast<ReadTiffEntry>(*entry)(bytes, pages, error)) return sys::fail(error);
  return pages;
}

sys::Result<double> cleanPage(formats::Picture& page, bool deskew, int despeckle) {
  const sys::Result<void*> entry = moduleEntry(cleanModule, cleanEntry);
  if (!entry) return entry.failure();
  std::string error;
  double angle = 0;
  if (!reinterpret_cast<CleanPageEntry>(*entry)(page, deskew, despeckle, angle, error)) return sys::fail(error);
  return angle;
}

sys::Result<formats::Picture> stitchPictures(const std::vector<formats::Picture>& strips,
                                             const std::vector<std::string>& names, bool down) {
  const sys::Result<void*> entry = moduleEntry(cleanModule, stitchEntry);
  if (!entry) return entry.failure();
  std::string error;
  formats::Picture out;
  if (!reinterpret_cast<StitchEntry>(*entry)(strips, names, down, out, error)) return sys::fail(error);
  return out;
}

}  // namespace host
