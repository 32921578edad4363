// The SDL window as a module of its own (see host/modules/modules.h).
#include <exception>
#include <memory>

#include "host/modules/modules.h"
#include "host/window/window.h"

extern "C" __attribute__((visibility("default"))) host::FrontEnd* tessaronOpenWindow(
    const host::Options& options, const char* title, std::string& error) {
  try {
    sys::Result<std::unique_ptr<host::Window>> window = host::Window::open(options, title);
    if (!window) {
      error = window.error();
      return nullptr;
    }
    return window->release();
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

// The loader looks the entry up by name: the type must match what it casts to.
[[maybe_unused]] constexpr host::OpenWindowEntry checkedEntry = &tessaronOpenWindow;
