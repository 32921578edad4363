#pragma once
#include "convert_job.h"
#include "convert_options.h"
#include "sys/result.h"

namespace convert {

// The pages of every input, in the order given, as the one output file: a PDF of G4
// images (searchable with --ocr), a multi-page G4 TIFF, or the text read (.txt, .hocr).
// The inputs are read and their pages made on options.jobs threads; the first input
// that fails is named and nothing is written.
sys::Status runBundle(const Options& options);

// One input with --ocr: its text, or its pages as a searchable PDF.
sys::Status runOcrJob(const Options& options, const Job& job);

}  // namespace convert
