// The font file loader on arbitrary files: the file goes through the DOS stream into
// the font store, and every character is then drawn from whatever was accepted.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/world.h"
#include "display/geometry.h"
#include "pc/dos_stream.h"
#include "pc/machine.h"
#include "ui/editor.h"
#include "ui/fonts.h"

namespace {

namespace fs = std::filesystem;

// A machine with drive C: on a scratch folder, the editor on VGA.
struct FontWorld {
  bench::TempFolder folder{"fuzz-fonts"};
  bench::World world{bench::driveC(folder)};

  FontWorld() {
    world.ed().display.adapter = tess::adapterVga;
    tess::setScreenGeometry(world.ed().display.geometry, tess::adapterVga);
  }
};

FontWorld& fontWorld() {
  static FontWorld w;
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FontWorld& w = fontWorld();
  {
    std::ofstream out(w.folder.path() / "FUZZ.FNT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  tess::Editor& ed = w.world.ed();
  ed.app.fonts = tess::FontStore{};
  auto stream = pc::DosStream::open(w.world.machine(), "fuzz.fnt", "rb");
  if (!stream) std::abort();
  tess::loadFontFile(ed, 7, *stream);
  stream.reset();

  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  for (tess::TextMode mode : {tess::TextMode::exclusiveOr, tess::TextMode::opaque, tess::TextMode::paint})
    tess::drawText(ed, 0, 0, all.c_str(), 7, mode, tess::Ink::black);
  // The interface font reader takes any file too.
  std::error_code ec;
  fs::rename(w.folder.path() / "FUZZ.FNT", w.folder.path() / "ZOL8X8.FNT", ec);
  tess::loadInterfaceFont(ed);
  tess::drawText(ed, 0, 100, all.c_str(), tess::font8x8, tess::TextMode::opaque, tess::Ink::white);
  fs::remove(w.folder.path() / "ZOL8X8.FNT", ec);
  return 0;
}
