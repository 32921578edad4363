#include "app/editor_main.h"
#include "app/title_screen.h"
#include "host/run/run.h"
#include "ui/font_store.h"

int main(int argc, char** argv) {
  host::ProgramSpec spec{"tessaron", "black-and-white image editor for a hand-held scanner",
                         [](pc::Machine& m) { tess::editorMain(m); }};
  spec.versionText = tess::titleVersion;
  spec.dataFileEnding = ".FNT";
  spec.listGlyphs = tess::Builtin6x8Glyphs;
  return host::runProgram(argc, argv, spec);
}
