#pragma once

namespace tess {

struct Editor;

// Process exit status of the editor's own exits.
enum : int { exitNormal = 0, exitStartupFailed = 1 };

// The video mode of the start restored, WorkMemory released, the keyboard flushed.
void shutdownDisplay(Editor& ed);
// shutdownDisplay, the start drive selected again, and DOS 4Ch with the code.
[[noreturn]] void endProgram(Editor& ed, int code);
// DOS 4Ch: unwinds as pc::ProgramExit.
[[noreturn]] void exitToDos(Editor& ed, int code);

}  // namespace tess
