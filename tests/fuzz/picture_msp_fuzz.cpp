// The converter's MSP reader on arbitrary bytes.
#include "picture_fuzz.h"

PICTURE_FUZZ_TARGET(readMsp)
