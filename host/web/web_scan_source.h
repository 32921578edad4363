#pragma once
#include <memory>
#include <optional>
#include <string>

#include "host/scan/scan_lineart.h"
#include "pc/scan_source.h"
#include "sys/result.h"

namespace host::web {

// The document under the scanner in the browser: the built-in sample page, or a
// picture the user picked, which the page decodes and leaves as an 8-bit grey PGM
// file. The user may pick another one while the program runs; it takes the place of
// the document for the next pass of the hand.
class WebScanSource : public pc::ScanSource {
 public:
  WebScanSource(int headPixels, std::optional<int> threshold);

  int widthPixels() const override { return head_.pixels; }
  int dpi() const override { return head_.dpi; }
  bool nextLine(std::vector<uint8_t>& bits) override;
  void rewind() override {
    if (lines_) lines_->rewind();
  }

  void useSample();
  // The one-line reason when the file is no grey PGM (the source then as it was).
  sys::Status usePicture(const std::string& pgmFile);
  // The same with a threshold of its own (none: Otsu's), as the user chose it on the
  // page, in place of the run's.
  sys::Status usePicture(const std::string& pgmFile, std::optional<int> threshold);

  // The picture as the head will read it at that threshold (none: Otsu's), written as
  // a binary PBM file for the page to show; gives the threshold taken, or why not as
  // usePicture does.
  sys::Result<int> preview(const std::string& pgmFile, std::optional<int> threshold, const std::string& pbmFile) const;
  // The threshold of the run (--scan-threshold), none for Otsu's.
  std::optional<int> runThreshold() const { return runThreshold_; }

 private:
  ScanHead head_;
  std::optional<int> runThreshold_;
  std::optional<int> threshold_;
  // The lines are made when the scanner first reads one: making the sample page
  // would cost every start, and most runs never scan.
  std::optional<GreyImage> picture_;
  std::optional<pc::ScanLines> lines_;
};

}  // namespace host::web
