#include "host/scan/scan_sources.h"

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/modules/modules.h"
#include "host/scan/scan_lineart.h"
#include "host/scan/scan_pictures.h"
#include "host/scan/scan_sample.h"

namespace host {

namespace {

// The lines are made when the scanner first reads one: most runs never scan, and
// making them (the sample page above all) would cost every start.
class LazyScanLines : public pc::ScanSource {
 public:
  LazyScanLines(const ScanHead& head, std::function<std::vector<std::vector<uint8_t>>()> make)
      : head_(head), make_(std::move(make)) {}

  int widthPixels() const override { return head_.pixels; }
  int dpi() const override { return head_.dpi; }
  bool nextLine(std::vector<uint8_t>& bits) override { return lines().nextLine(bits); }
  void rewind() override {
    if (lines_) lines_->rewind();
  }

 private:
  pc::ScanLines& lines() {
    if (!lines_) {
      lines_.emplace(head_.pixels, make_(), head_.dpi);
      make_ = nullptr;
    }
    return *lines_;
  }

  ScanHead head_;
  std::function<std::vector<std::vector<uint8_t>>()> make_;
  std::optional<pc::ScanLines> lines_;
};

}  // namespace

sys::Result<std::shared_ptr<pc::ScanSource>> makeScanSource(const std::string& spec,
                                                            std::optional<int> threshold, int widthPixels) {
  using Made = std::shared_ptr<pc::ScanSource>;
  const pc::ScanResolution resolution = pc::scanResolutionForWidth(widthPixels);
  const ScanHead head{resolution.dpi, widthPixels};
  if (spec.rfind("sane:", 0) == 0) return loadSaneSource(spec.substr(5), threshold, head);
  if (spec.empty())
    return Made(std::make_shared<LazyScanLines>(
        head, [head, threshold] { return lineartLines(makeSampleDocument(), head, threshold); }));
  // A picture is read at once, so that one that cannot be read is reported at start.
  sys::Result<GreyImage> read = readPicture(spec, head);
  if (!read) return read.failure();
  auto picture = std::make_shared<const GreyImage>(std::move(*read));
  return Made(std::make_shared<LazyScanLines>(
      head, [head, threshold, picture] { return lineartLines(*picture, head, threshold); }));
}

}  // namespace host
