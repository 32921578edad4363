# The browser build (emscripten). The editor's polling loops stay as they are: each
# read of the mouse yields to the browser through ASYNCIFY, and the program's end
# unwinds as a C++ exception through the yielding frames, which this emscripten
# supports with JavaScript-based exceptions (not with wasm exceptions).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
find_program(TESSARON_NODE NAMES node nodejs REQUIRED)
# Node 20 runs emscripten's output only without its own fetch.
set(TESSARON_TOOL_RUNNER "${TESSARON_NODE}" --no-experimental-fetch)
