// The converter's WebP reader (libwebp) on arbitrary bytes.
#include "formats/photo/photo_readers.h"
#include "picture_fuzz.h"

PICTURE_FUZZ_TARGET(readWebp)
