#include "app/editor_main.h"
#include "host/run.h"

int main(int argc, char** argv) {
  return host::runProgram(argc, argv,
                          {"tessaron", "black-and-white image editor for a hand-held scanner",
                           [](pc::Machine& m) { tess::editorMain(m); }, true});
}
