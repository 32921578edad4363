#include "convert_fixture.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "formats/lineart.h"
#include "formats/readers.h"
#include "host/scan/scan_sample.h"

namespace convert_test {

namespace {

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

Outcome shell(const fs::path& dir, const std::string& command) {
  const fs::path out = dir / ".run-out";
  const fs::path err = dir / ".run-err";
  // The braces put one redirection around the whole command, so each part of a pipeline or list is
  // caught. An empty group is a shell syntax error, hence "true". Because the redirections happen
  // after the cd, dir must be absolute, and single quotes in the paths would end the quoting.
  const std::string line =
      "cd '" + dir.string() + "' && C='" + converterPath() + "' && { " + (command.empty() ? std::string("true") : command) + " ; } >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
  const int raw = std::system(line.c_str());
  Outcome r;
  // A shell ended by a signal has no exit code and gives -1, which no real exit status equals.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}

std::string converterPath() { return (testing_support::buildDir() / "tessaron-convert").string(); }

Outcome convertTool(const fs::path& dir, const std::string& arguments) {
  return shell(dir, "'" + converterPath() + "' " + arguments);
}

bool havePeer(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

formats::Picture textPage() {
  // The built-in sample document: lines of text, a heading and a drawing.
  const host::GreyImage sample = host::makeSampleDocument();
  formats::Picture grey = must(formats::blankGrey(1264, 1242));
  for (int y = 0; y < 1242 && y < sample.height; ++y)
    for (int x = 0; x < 1264 && x < sample.width; ++x) grey.greyRow(y)[x] = sample.row(y)[x];
  formats::makeLineArt(grey, 128, formats::Halftone::threshold);
  return grey;
}

formats::Picture whitePage() { return must(formats::blankLineArt(1264, 1242)); }

formats::Picture noisePage() {
  formats::Picture p = must(formats::blankLineArt(1264, 1242));
  uint32_t seed = 19;
  for (uint8_t& b : p.bits) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 16);
  }
  return p;
}

// The order matters: the multi-page test matches page n of its file to entry n.
const NamedPage threePages[3] = {{"text", textPage}, {"white", whitePage}, {"noise", noisePage}};

void writeFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> readFile(const fs::path& file) {
  const std::string s = slurp(file);
  return {s.begin(), s.end()};
}

formats::Picture readPicture(const fs::path& file) {
  std::vector<formats::Picture> pages = must(formats::readPictures(readFile(file)));
  formats::makeLineArt(pages.front(), 128, formats::Halftone::threshold);
  return pages.front();
}

std::string difference(const formats::Picture& expected, const formats::Picture& actual) {
  if (expected.width != actual.width || expected.height != actual.height)
    return "size " + std::to_string(actual.width) + " x " + std::to_string(actual.height) + ", expected " +
           std::to_string(expected.width) + " x " + std::to_string(expected.height);
  long differing = 0;
  std::string first;
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      if (expected.white(x, y) != actual.white(x, y)) {
        if (differing++ == 0) first = " first at " + std::to_string(x) + "," + std::to_string(y);
      }
  return differing ? std::to_string(differing) + " pixels differ" + first : "";
}

}  // namespace convert_test
