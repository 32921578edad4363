#pragma once
#include "host/scan/scan_lineart.h"

namespace host {

// The document under the hand scanner when the host is given none: a page of text
// in three sizes with a few drawings, drawn here, at 300 dpi and the head's width.
GreyImage makeSampleDocument();

}  // namespace host
