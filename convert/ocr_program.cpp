#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "text_reader.h"

namespace convert {

namespace fs = std::filesystem;

namespace {

// In the build tree the OCR converter is built beside this one; installed, it is in the
// module folder, found relative to this program whatever the prefix.
fs::path ocrProgram() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path beside = exe.parent_path() / "tessaron-convert-ocr";
  if (fs::exists(beside, ec)) return beside;
  fs::path modules = TESSARON_MODULE_DIR;
  if (modules.is_relative()) modules = (exe.parent_path() / modules).lexically_normal();
  return modules / "tessaron-convert-ocr";
}

}  // namespace

sys::Result<TextReader*> threadTextReader(const std::string& languages) {
  // One engine a worker for the whole run: loading a language takes longer than many a page.
  thread_local std::unique_ptr<TextReader> reader;
  thread_local std::string loaded;
  if (!reader || loaded != languages) {
    sys::Result<std::unique_ptr<TextReader>> made = makeTextReader(languages);
    if (!made) return made.failure();
    reader = std::move(made.value());
    loaded = languages;
  }
  return reader.get();
}

int runOcrProgram(int argc, char** argv) {
  const fs::path program = ocrProgram();
  // Tesseract's OpenMP threads spin more than they gain: on a page of text one thread
  // takes less wall time, and a quarter of the processor time, than four; beside -j
  // workers they would only compete. A limit the user set stays.
  ::setenv("OMP_THREAD_LIMIT", "1", 0);
  std::vector<char*> args(argv, argv + argc);
  args.push_back(nullptr);
  if (!program.empty()) ::execv(program.c_str(), args.data());
  std::fprintf(stderr,
               "tessaron-convert: --ocr needs the OCR converter %s (Debian package tessaron-ocr): %s\n",
               program.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace convert
