// The statically linked converter carries Leptonica's archive, whose file readers and
// writers name giflib and OpenJPEG; Debian ships those two as shared libraries only.
// The converter hands Leptonica pages in memory and never its files, so these entry
// points are never reached: each fails as the library would for a file it cannot
// read, which Leptonica reports as an error.
extern "C" {
#define TESSARON_ABSENT(name) \
  void* name() { return nullptr; }
TESSARON_ABSENT(DGifCloseFile)
TESSARON_ABSENT(DGifOpen)
TESSARON_ABSENT(DGifSlurp)
TESSARON_ABSENT(EGifCloseFile)
TESSARON_ABSENT(EGifOpen)
TESSARON_ABSENT(EGifPutComment)
TESSARON_ABSENT(EGifPutImageDesc)
TESSARON_ABSENT(EGifPutLine)
TESSARON_ABSENT(EGifPutScreenDesc)
TESSARON_ABSENT(GifFreeMapObject)
TESSARON_ABSENT(GifMakeMapObject)
TESSARON_ABSENT(opj_create_compress)
TESSARON_ABSENT(opj_create_decompress)
TESSARON_ABSENT(opj_decode)
TESSARON_ABSENT(opj_destroy_codec)
TESSARON_ABSENT(opj_encode)
TESSARON_ABSENT(opj_end_compress)
TESSARON_ABSENT(opj_end_decompress)
TESSARON_ABSENT(opj_image_create)
TESSARON_ABSENT(opj_image_destroy)
TESSARON_ABSENT(opj_read_header)
TESSARON_ABSENT(opj_set_decode_area)
TESSARON_ABSENT(opj_set_default_decoder_parameters)
TESSARON_ABSENT(opj_set_default_encoder_parameters)
TESSARON_ABSENT(opj_set_error_handler)
TESSARON_ABSENT(opj_set_info_handler)
TESSARON_ABSENT(opj_set_warning_handler)
TESSARON_ABSENT(opj_setup_decoder)
TESSARON_ABSENT(opj_setup_encoder)
TESSARON_ABSENT(opj_start_compress)
TESSARON_ABSENT(opj_stream_create)
TESSARON_ABSENT(opj_stream_destroy)
TESSARON_ABSENT(opj_stream_set_read_function)
TESSARON_ABSENT(opj_stream_set_seek_function)
TESSARON_ABSENT(opj_stream_set_skip_function)
TESSARON_ABSENT(opj_stream_set_user_data)
TESSARON_ABSENT(opj_stream_set_user_data_length)
TESSARON_ABSENT(opj_stream_set_write_function)
#undef TESSARON_ABSENT
const char* opj_version() { return "absent"; }
}
