// Runs a program, waits until its window is on the X display, closes the window as
// a window manager does (WM_DELETE_WINDOW) and reports how long the program took to
// end after that. Exit status 0 when it ended with 0 within the bound.
//   close_window_run [--after FILE] BOUND_MS DELAY_MS PROGRAM [ARGS...]
// DELAY_MS is how long the window stays up before it is closed; with --after, it
// counts from when FILE is there and not empty (a script's screenshot, say), so that
// the window is closed once the program has done its work.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point t) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// A window listed by XQueryTree may be gone by the time it is asked about (SDL opens and
// destroys a probe window at start): such errors are expected, not fatal as Xlib's own
// handler makes them.
int ignoreGoneWindows(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow || e->error_code == BadDrawable) return 0;
  std::fprintf(stderr, "close_window_run: X error %d (request %d)\n", e->error_code, e->request_code);
  std::exit(2);
}

// The viewable top-level window of the process, or 0.
Window windowOf(Display* d, pid_t pid) {
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
  if (pidAtom == None) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && format == 32 && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
      found = children[i];
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}

bool nonEmptyFile(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

void closeWindow(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
  const char* after = nullptr;
  if (argc > 2 && std::strcmp(argv[1], "--after") == 0) {
    after = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc < 4) {
    std::fprintf(stderr, "usage: close_window_run [--after FILE] BOUND_MS DELAY_MS PROGRAM [ARGS...]\n");
    return 2;
  }
  const long boundMs = std::atol(argv[1]);
  const long delayMs = std::atol(argv[2]);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "close_window_run: no X display\n");
    return 2;
  }
  XSetErrorHandler(ignoreGoneWindows);
  // The pointer away in a corner: a window that opens under it would see it move in.
  XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, 0, 0);
  XSync(d, False);
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    std::perror(argv[3]);
    _exit(127);
  }
  int status = 0;
  auto ended = [&] { return waitpid(child, &status, WNOHANG) == child; };
  const auto start = Clock::now();
  Window w = 0;
  while (!(w = windowOf(d, child))) {
    const bool done = ended();
    if (done || msSince(start) > 20000) {
      std::fprintf(stderr, "close_window_run: %s showed no window\n", argv[3]);
      // Once reaped, its pid may belong to another process.
      if (!done) kill(child, SIGKILL);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The program's work may take long on a loaded machine (a sanitizer build).
  while (after && !nonEmptyFile(after)) {
    const bool done = ended();
    if (done || msSince(start) > 60000) {
      std::fprintf(stderr, "close_window_run: no %s from %s\n", after, argv[3]);
      if (!done) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
      }
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  closeWindow(d, w);
  const auto closed = Clock::now();
  // Beyond ten times the bound the program is taken to hang.
  while (!ended()) {
    if (msSince(closed) > 10 * boundMs) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      std::fprintf(stderr, "close_window_run: %s still ran %ld ms after its window was closed\n", argv[3],
                   msSince(closed));
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const long tookMs = msSince(closed);
  XCloseDisplay(d);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%s ended %ld ms after its window was closed, status %d\n", argv[3], tookMs, code);
  return code == 0 && tookMs < boundMs ? 0 : 1;
}
