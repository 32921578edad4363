// The converter's JPEG reader (libjpeg-turbo) on arbitrary bytes.
#include "formats/photo/photo_readers.h"
#include "picture_fuzz.h"

PICTURE_FUZZ_TARGET(readJpeg)
