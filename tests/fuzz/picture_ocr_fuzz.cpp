// The converter's OCR reader on arbitrary bytes.
#include "picture_fuzz.h"

PICTURE_FUZZ_TARGET(readOcr)
