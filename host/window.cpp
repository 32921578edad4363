#include "host/window.h"

#include <stdexcept>

namespace host {

struct Window::State {};

Window::Window(const Options&, const char*) { throw std::runtime_error("no window support yet"); }
Window::~Window() = default;
void Window::poll(pc::Machine&, bool) {}
void Window::bell() {}
bool Window::closeRequested() const { return false; }
void Window::holdLastFrame(pc::Machine&) {}

}  // namespace host
