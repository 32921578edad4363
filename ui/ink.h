#pragma once
#include "display/raster.h"
#include "ui/editor.h"

namespace tess {

// The drawing colour (drawColour) as the primitives' ink.
inline Ink drawInk(const Editor& ed) { return ed.app.drawColour; }

// The interface's own boxes: white frames, patterns in the drawing colour (so that a
// pattern sample shows what a fill would paint).
inline BoxInk interfaceInk(const Editor& ed) { return {drawInk(ed), Ink::white}; }

}  // namespace tess
