// The converter's TIFF (every page, read directly or through libtiff) reader on arbitrary bytes.
#include "picture_fuzz.h"

PICTURE_FUZZ_TARGET(readTiff)
