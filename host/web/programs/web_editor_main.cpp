/*
 * Starts the image editor in the browser: runWebProgram gets its description and the function to
 * run.
 */
#include "app/editor_main.h"
#include "host/web/web_run.h"

int main(int argc, char** argv) {
  return host::web::runWebProgram(argc, argv,
                                  {"tessaron", "black-and-white image editor for a hand-held scanner",
                                   [](pc::Machine& m) { tess::editorMain(m); }, true});
}
