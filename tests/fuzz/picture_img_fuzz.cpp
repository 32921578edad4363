// The converter's IMG reader on arbitrary bytes: a picture or a one-line
// Error, never a read outside the file; what it reads is made line art and written
// as the editor's TIFF when it fits the page.
#include "convert/readers.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto read = convert::readImg({data, size});
    exercisePicture(read);
  } catch (const convert::Error&) {
  }
  return 0;
}
