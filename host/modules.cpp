#include "host/modules.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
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
    // With a build folder /b, the program /b/tessaron gives "tessaron" and stays with the build;
    // /usr/bin/tessaron gives "../usr/bin/tessaron" and goes on to the installed folder.
    const auto rel = exe.lexically_relative(build);
    if (!rel.empty() && *rel.begin() != "..") return build;
    if (installed.is_relative()) installed = (exe.parent_path() / installed).lexically_normal();
  }
  if (fs::is_directory(installed, ec)) return installed;
  return build;
}

}  // namespace

// Modules stay loaded until the program ends: the objects they made may live that long.
void* moduleEntry(const char* module, const char* entry, std::string& error) {
  const fs::path file = moduleDir() / module;
  // RTLD_NOW makes an unresolved function fail here, with a reason, instead of at its first call.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror clears its message when read, so it is called once and kept.
    const char* why = dlerror();
    error = why ? why : ("cannot load " + file.string());
    return nullptr;
  }
  void* symbol = dlsym(handle, entry);
  if (!symbol) error = file.string() + " has no " + entry;
  return symbol;
}

std::unique_ptr<FrontEnd> openWindow(const Options& options, const char* title) {
  std::string error;
  auto open = reinterpret_cast<OpenWindowEntry>(moduleEntry(windowModule, windowEntry, error));
  if (!open) throw std::runtime_error(error);
  // The module hands over a raw pointer made with new; the unique_ptr owns it from here.
  std::unique_ptr<FrontEnd> window(open(options, title, error));
  if (!window) throw std::runtime_error(error);
  return window;
}

std::shared_ptr<pc::ScanSource> loadSaneSource(const std::string& device, std::optional<int> threshold,
                                               const ScanHead& head) {
#ifndef TESSARON_HAVE_SANE
  (void)device;
  (void)threshold;
  (void)head;
  throw std::runtime_error("this build has no SANE support");
#else
  std::string error;
  auto open = reinterpret_cast<OpenSaneEntry>(moduleEntry(saneModule, saneEntry, error));
  if (!open) throw std::runtime_error(error);
  std::shared_ptr<pc::ScanSource> source;
  if (!open(device, threshold, head, source, error)) throw std::runtime_error(error);
  return source;
#endif
}

std::vector<formats::Picture> loadTiffPictures(std::span<const uint8_t> bytes) {
  std::string error;
  auto read = reinterpret_cast<ReadTiffEntry>(moduleEntry(tiffModule, tiffEntry, error));
  if (!read) throw std::runtime_error(error);
  std::vector<formats::Picture> pages;
  if (!read(bytes, pages, error)) throw std::runtime_error(error);
  return pages;
}

}  // namespace host
