#include "host/scan/sane/scan_sane.h"

#ifdef TESSARON_HAVE_SANE
#include <pthread.h>
#include <sane/sane.h>
#include <sane/saneopts.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>
#endif

namespace host {

#ifndef TESSARON_HAVE_SANE

sys::Result<std::shared_ptr<pc::ScanSource>> openSaneSource(const std::string&, std::optional<int>,
                                                            const ScanHead&) {
  return sys::fail("this build has no SANE support");
}

#else

namespace {

// The first thread cancelled in a process loads the stack unwinder, under the
// dynamic loader's lock. Backends that read in a thread and cancel it (SANE's test
// backend does) could leave that lock taken for good, and the next sane_exit or the
// program's exit would hang; cancelling a thread of our own first has the unwinder
// loaded before any backend runs.
std::once_flag unwinderLoaded;

void loadUnwinder() {
  std::call_once(unwinderLoaded, [] {
    pthread_t idle;
    if (pthread_create(
            &idle, nullptr,
            [](void*) -> void* {
              for (;;) pause();
            },
            nullptr) != 0)
      return;
    pthread_cancel(idle);
    pthread_join(idle, nullptr);
  });
}

// sane_init and sane_exit around the device's life.
struct SaneLibrary {
  bool started = false;
  SaneLibrary() {
    loadUnwinder();
    SANE_Int version = 0;
    started = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
  }
  ~SaneLibrary() {
    if (started) sane_exit();
  }
  SaneLibrary(const SaneLibrary&) = delete;
  SaneLibrary& operator=(const SaneLibrary&) = delete;
};

struct SaneDevice {
  SANE_Handle handle = nullptr;
  SaneDevice() = default;
  ~SaneDevice() {
    if (handle) {
      sane_cancel(handle);
      sane_close(handle);
    }
  }
  SaneDevice(const SaneDevice&) = delete;
  SaneDevice& operator=(const SaneDevice&) = delete;
};

// The device to open: the one named, or the first SANE finds.
sys::Result<std::string> chooseDevice(const std::string& device) {
  if (!device.empty()) return device;
  SaneLibrary library;
  if (!library.started) return sys::fail("SANE does not start");
  const SANE_Device** devices = nullptr;
  if (sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || !devices || !devices[0])
    return sys::fail("SANE finds no scanner");
  return std::string(devices[0]->name);
}

class SaneSource : public pc::ScanSource {
 public:
  SaneSource(std::string device, std::optional<int> threshold, const ScanHead& head)
      : name_(std::move(device)), threshold_(threshold), head_(head) {}

  // Opens and starts the device, or says why it cannot.
  sys::Status open() {
    if (!library_.started) return sys::fail("SANE does not start");
    SANE_Handle handle = nullptr;
    SANE_Status status = sane_open(name_.c_str(), &handle);
    if (status != SANE_STATUS_GOOD)
      return sys::fail("cannot open SANE device \"" + name_ + "\": " + sane_strstatus(status));
    device_.handle = handle_ = handle;
    configure();
    if (const sys::Status started = start(); !started) return started;
    // The first row is read at once: a device that cannot scan is an error now, and
    // the backend's reader is never cancelled while it is still starting.
    if (!readDeviceRow()) return sys::fail("the SANE device sends no image");
    return {};
  }

  int widthPixels() const override { return head_.pixels; }
  int dpi() const override { return head_.dpi; }

  // A new pass scans anew, unless nothing of the frame begun at opening was given.
  void rewind() override {
    if (rowPosition_ == 0 && !ended_) return;
    sane_cancel(handle_);
    scanning_ = false;
    ended_ = false;
    rowPosition_ = 0;
    deviceRow_ = 0;
  }

  bool nextLine(std::vector<uint8_t>& bits) override {
    // The head's rows fall on the device's rows by the ratio of their resolutions.
    const double ratio = deviceDpi_ / head_.dpi;
    const uint64_t wanted = static_cast<uint64_t>(std::floor(static_cast<double>(rowPosition_) * ratio));
    while (deviceRow_ < wanted + 1)
      if (!readDeviceRow()) return false;
    ++rowPosition_;
    bits.assign(static_cast<std::size_t>((head_.pixels + 7) / 8), 0);
    const int cut = threshold_ ? *threshold_ : lineart_ ? 128 : runningOtsu();
    for (int x = 0; x < head_.pixels; ++x) {
      const int from = static_cast<int>(std::floor(x * ratio));
      if (from >= static_cast<int>(grey_.size())) break;
      if (grey_[static_cast<std::size_t>(from)] < cut)
        bits[static_cast<std::size_t>(x / 8)] |= static_cast<uint8_t>(0x80u >> (x % 8));
    }
    return true;
  }

 private:
  const SANE_Option_Descriptor* find(const char* optionName, SANE_Int& index) const {
    for (SANE_Int i = 1;; ++i) {
      const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, i);
      if (!d) return nullptr;
      if (d->name && std::strcmp(d->name, optionName) == 0 && SANE_OPTION_IS_ACTIVE(d->cap) &&
          SANE_OPTION_IS_SETTABLE(d->cap)) {
        index = i;
        return d;
      }
    }
  }

  bool setString(const char* optionName, const char* value) {
    SANE_Int index = 0;
    const SANE_Option_Descriptor* d = find(optionName, index);
    if (!d || d->type != SANE_TYPE_STRING) return false;
    std::vector<char> buffer(static_cast<std::size_t>(std::max<SANE_Int>(d->size, 1)), '\0');
    std::strncpy(buffer.data(), value, buffer.size() - 1);
    return sane_control_option(handle_, index, SANE_ACTION_SET_VALUE, buffer.data(), nullptr) ==
           SANE_STATUS_GOOD;
  }

  bool setNumber(const char* optionName, double value) {
    SANE_Int index = 0;
    const SANE_Option_Descriptor* d = find(optionName, index);
    if (!d || d->size != static_cast<SANE_Int>(sizeof(SANE_Word))) return false;
    SANE_Word word = 0;
    if (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_BOOL)
      word = static_cast<SANE_Word>(std::lround(value));
    else if (d->type == SANE_TYPE_FIXED)
      word = SANE_FIX(value);
    else
      return false;
    return sane_control_option(handle_, index, SANE_ACTION_SET_VALUE, &word, nullptr) == SANE_STATUS_GOOD;
  }

  std::optional<double> number(const char* optionName) const {
    SANE_Int index = 0;
    const SANE_Option_Descriptor* d = find(optionName, index);
    if (!d || d->size != static_cast<SANE_Int>(sizeof(SANE_Word))) return std::nullopt;
    SANE_Word word = 0;
    if (sane_control_option(handle_, index, SANE_ACTION_GET_VALUE, &word, nullptr) != SANE_STATUS_GOOD)
      return std::nullopt;
    return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : static_cast<double>(word);
  }

  bool offersMode(const char* mode) const {
    SANE_Int index = 0;
    const SANE_Option_Descriptor* d = find(SANE_NAME_SCAN_MODE, index);
    if (!d || d->constraint_type != SANE_CONSTRAINT_STRING_LIST) return false;
    for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
      if (std::strcmp(*s, mode) == 0) return true;
    return false;
  }

  // What a hand scanner needs; a backend that refuses a setting keeps its own.
  void configure() {
    setNumber("hand-scanner", SANE_TRUE);
    if (!threshold_ && offersMode(SANE_VALUE_SCAN_MODE_LINEART)) {
      setString(SANE_NAME_SCAN_MODE, SANE_VALUE_SCAN_MODE_LINEART);
    } else {
      setString(SANE_NAME_SCAN_MODE, SANE_VALUE_SCAN_MODE_GRAY);
      // Grey at one bit a sample is lineart too.
      setNumber(SANE_NAME_BIT_DEPTH, threshold_ ? 8 : 1);
    }
    setNumber(SANE_NAME_SCAN_RESOLUTION, head_.dpi);
    const std::optional<double> dpi = number(SANE_NAME_SCAN_RESOLUTION);
    deviceDpi_ = dpi && *dpi > 0 ? *dpi : head_.dpi;
  }

  sys::Status start() {
    SANE_Status status = sane_start(handle_);
    if (status != SANE_STATUS_GOOD)
      return sys::fail(std::string("the SANE device does not start: ") + sane_strstatus(status));
    status = sane_get_parameters(handle_, &parameters_);
    if (status != SANE_STATUS_GOOD)
      return sys::fail(std::string("the SANE device gives no parameters: ") + sane_strstatus(status));
    if (parameters_.format != SANE_FRAME_GRAY && parameters_.format != SANE_FRAME_RGB)
      return sys::fail("the SANE device sends colour in separate passes, which is not supported");
    if (parameters_.depth != 1 && parameters_.depth != 8 && parameters_.depth != 16)
      return sys::fail("the SANE device sends " + std::to_string(parameters_.depth) + " bits a sample");
    if (parameters_.bytes_per_line <= 0 || parameters_.pixels_per_line <= 0)
      return sys::fail("the SANE device sends empty lines");
    lineart_ = parameters_.format == SANE_FRAME_GRAY && parameters_.depth == 1;
    raw_.resize(static_cast<std::size_t>(parameters_.bytes_per_line));
    scanning_ = true;
    linesThisFrame_ = 0;
    return {};
  }

  // One device row as grey; false when the document has ended.
  bool readDeviceRow() {
    if (ended_) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!scanning_ && !start()) {
        ended_ = true;
        return false;
      }
      std::size_t filled = 0;
      SANE_Status status = SANE_STATUS_GOOD;
      while (filled < raw_.size()) {
        SANE_Int got = 0;
        status = sane_read(handle_, raw_.data() + filled, static_cast<SANE_Int>(raw_.size() - filled), &got);
        if (status != SANE_STATUS_GOOD) break;
        filled += static_cast<std::size_t>(got);
      }
      if (filled == raw_.size()) {
        ++linesThisFrame_;
        toGrey();
        ++deviceRow_;
        return true;
      }
      // The frame is over. A hand scanner's strip goes on with the next frame.
      sane_cancel(handle_);
      scanning_ = false;
      const bool endless = parameters_.lines < 0 && status == SANE_STATUS_EOF && linesThisFrame_ > 0;
      if (!endless) break;
    }
    ended_ = true;
    return false;
  }

  void toGrey() {
    const int width = parameters_.pixels_per_line;
    const bool rgb = parameters_.format == SANE_FRAME_RGB;
    const int samples = rgb ? 3 : 1;
    grey_.resize(static_cast<std::size_t>(width));
    auto sample = [&](int index) -> unsigned {
      switch (parameters_.depth) {
        case 1: {
          const bool set = raw_[static_cast<std::size_t>(index / 8)] & (0x80 >> (index % 8));
          // One-bit grey is ink where set; one-bit colour is light where set.
          return rgb ? (set ? 255 : 0) : (set ? 0 : 255);
        }
        case 8:
          return raw_[static_cast<std::size_t>(index)];
        default: {
          uint16_t v;
          std::memcpy(&v, raw_.data() + 2 * static_cast<std::size_t>(index), 2);
          return v >> 8;
        }
      }
    };
    for (int x = 0; x < width; ++x) {
      unsigned v;
      if (rgb)
        v = (299 * sample(3 * x) + 587 * sample(3 * x + 1) + 114 * sample(3 * x + 2) + 500) / 1000;
      else
        v = sample(x * samples);
      grey_[static_cast<std::size_t>(x)] = static_cast<uint8_t>(v);
      ++histogram_[v];
    }
    histogramTotal_ += static_cast<uint64_t>(width);
  }

  // Otsu's threshold over all the grey read so far.
  int runningOtsu() const {
    double sumAll = 0;
    for (int v = 0; v < 256; ++v)
      sumAll += static_cast<double>(v) * static_cast<double>(histogram_[static_cast<std::size_t>(v)]);
    double below = 0;
    double sumBelow = 0;
    double best = 0;
    int bestT = -1;
    const double total = static_cast<double>(histogramTotal_);
    for (int t = 0; t < 255; ++t) {
      below += static_cast<double>(histogram_[static_cast<std::size_t>(t)]);
      sumBelow += t * static_cast<double>(histogram_[static_cast<std::size_t>(t)]);
      const double above = total - below;
      if (below == 0 || above == 0) continue;
      const double d = sumBelow / below - (sumAll - sumBelow) / above;
      const double between = below * above * d * d;
      if (between > best) {
        best = between;
        bestT = t;
      }
    }
    return bestT < 0 ? 128 : bestT + 1;
  }

  std::string name_;
  SaneLibrary library_;
  SaneDevice device_;
  std::optional<int> threshold_;
  ScanHead head_;
  SANE_Handle handle_ = nullptr;
  SANE_Parameters parameters_{};
  double deviceDpi_ = 300;
  bool lineart_ = false;
  bool scanning_ = false;
  bool ended_ = false;
  uint64_t linesThisFrame_ = 0;
  uint64_t deviceRow_ = 0;    // device rows read in this pass
  uint64_t rowPosition_ = 0;  // head rows given in this pass
  std::vector<uint8_t> raw_;
  std::vector<uint8_t> grey_;
  std::array<uint64_t, 256> histogram_{};
  uint64_t histogramTotal_ = 0;
};

}  // namespace

sys::Result<std::shared_ptr<pc::ScanSource>> openSaneSource(const std::string& device, std::optional<int> threshold,
                                                            const ScanHead& head) {
  sys::Result<std::string> name = chooseDevice(device);
  if (!name) return name.failure();
  auto source = std::make_shared<SaneSource>(std::move(*name), threshold, head);
  if (const sys::Status opened = source->open(); !opened) return opened.failure();
  return std::shared_ptr<pc::ScanSource>(std::move(source));
}

#endif

}  // namespace host
