// The converter's PBM, PGM and PPM reader on arbitrary bytes.
#include "picture_fuzz.h"

PICTURE_FUZZ_TARGET(readPnm)
