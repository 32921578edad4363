// The converter's CUT reader on arbitrary bytes.
#include "picture_fuzz.h"

PICTURE_FUZZ_TARGET(readCut)
