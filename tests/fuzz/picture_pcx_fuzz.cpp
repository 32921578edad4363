// The converter's PCX reader on arbitrary bytes.
#include "picture_fuzz.h"

PICTURE_FUZZ_TARGET(readPcx)
