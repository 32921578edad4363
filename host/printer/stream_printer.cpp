#include "host/printer/stream_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace host {

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Waits until fd takes bytes again, or for a while when there is no fd yet.
void waitForRoom(int fd, milliseconds most) {
  const int ms = static_cast<int>(std::clamp<long long>(most.count(), 1, 100));
  if (fd < 0) {
    std::this_thread::sleep_for(milliseconds(std::min(ms, 20)));
    return;
  }
  pollfd p{fd, POLLOUT, 0};
  ::poll(&p, 1, ms);
}

}  // namespace

StreamPrinter::StreamPrinter(std::string name, int fd, pid_t command, std::string fifo, Timing timing)
    : name_(std::move(name)), fd_(fd), command_(command), fifo_(std::move(fifo)), timing_(timing) {
  buffer_.reserve(capacity);
}

StreamPrinter::~StreamPrinter() {
  if (fd_ >= 0) ::close(fd_);
  // A run that did not finish waits for no printer.
  bool stopped = false;
  if (command_ > 0) endCommand(SteadyClock::duration::zero(), stopped);
}

sys::Result<std::unique_ptr<StreamPrinter>> StreamPrinter::toFile(const std::string& path, Timing timing) {
  // Non-blocking, so that a named pipe without a reader does not hold the start-up.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0 && errno == ENXIO)
    return std::unique_ptr<StreamPrinter>(new StreamPrinter(path, -1, -1, path, timing));
  if (fd < 0) return sys::failErrno("cannot write " + path);
  return std::unique_ptr<StreamPrinter>(new StreamPrinter(path, fd, -1, {}, timing));
}

sys::Result<std::unique_ptr<StreamPrinter>> StreamPrinter::toCommand(const std::string& command, Timing timing) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return sys::failErrno("cannot run " + command);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A process group of its own, so that the end of the run can stop everything the
  // shell started, and the terminal's Ctrl-C goes to the program alone. SIGPIPE as
  // the command expects it, whatever the program does with it.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = -1;
  const int error = posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[0]);
  if (error != 0) {
    ::close(ends[1]);
    return sys::fail("cannot run " + command + ": " + std::strerror(error));
  }
  ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<StreamPrinter>(new StreamPrinter(command, ends[1], pid, {}, timing));
}

pc::PrinterSink::Status StreamPrinter::status() const {
  if (failed_) return Status::offline;
  if (!stalled_) return Status::ready;
  // The reader may have come back: look, without waiting.
  const_cast<StreamPrinter*>(this)->drain(Wait::no);
  if (failed_) return Status::offline;
  return stalled_ ? Status::busy : Status::ready;
}

std::size_t StreamPrinter::readyBytes() const {
  // The byte that fills the buffer may stall the printer, so it ends the promise; a
  // buffer still full after the reader came back promises the one byte that drains it.
  return std::max<std::size_t>(capacity - std::min(capacity, buffer_.size() - sent_), 1);
}

void StreamPrinter::write(uint8_t byte, uint64_t timeUs) { writeBlock(&byte, &timeUs, 1); }

std::size_t StreamPrinter::writeBlock(const uint8_t* bytes, const uint64_t*, std::size_t count) {
  std::size_t taken = 0;
  // A busy printer takes no byte; the port does not strobe one into it.
  while (taken < count && !failed_ && !stalled_) {
    const std::size_t n = std::min(count - taken, readyBytes());
    buffer_.insert(buffer_.end(), bytes + taken, bytes + taken + n);
    taken += n;
    if (buffer_.size() - sent_ >= capacity) drain(Wait::forRoom);
  }
  return taken;
}

void StreamPrinter::idle(uint64_t) {
  if (failed_ || sent_ == buffer_.size()) return;
  const bool wasStalled = stalled_;
  drain(Wait::no);
  // The port keeps the status it read; a reader that came back must be told of.
  if (wasStalled != stalled_ || failed_) statusChanged();
}

bool StreamPrinter::opened() {
  if (fd_ >= 0) return true;
  if (fifo_.empty()) return false;
  fd_ = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ >= 0) {
    fifo_.clear();
  } else if (errno != ENXIO) {
    failed_ = true;
  }
  return fd_ >= 0;
}

// Writes what the reader takes. With Wait::forRoom it waits, while nothing moves,
// for the buffer to have room again; a reader that takes nothing for Timing::stall
// stalls the printer until it takes something.
void StreamPrinter::drain(Wait wait) {
  auto lastProgress = SteadyClock::now();
  while (!failed_ && sent_ < buffer_.size()) {
    if (opened()) {
      const ssize_t n = ::write(fd_, buffer_.data() + sent_, buffer_.size() - sent_);
      if (n > 0) {
        sent_ += static_cast<std::size_t>(n);
        stalled_ = false;
        lastProgress = SteadyClock::now();
        if (wait == Wait::forRoom && buffer_.size() - sent_ < capacity) break;
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) {
        failed_ = true;
        break;
      }
    }
    if (wait == Wait::no) break;
    const auto waited = SteadyClock::now() - lastProgress;
    if (waited >= timing_.stall) {
      stalled_ = true;
      break;
    }
    waitForRoom(fd_, std::chrono::duration_cast<milliseconds>(timing_.stall - waited));
  }
  if (sent_ == buffer_.size()) {
    buffer_.clear();
    sent_ = 0;
  } else if (sent_ >= capacity) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(sent_));
    sent_ = 0;
  }
}

bool StreamPrinter::endCommand(SteadyClock::duration grace, bool& stopped) {
  int status = 0;
  const auto until = SteadyClock::now() + grace;
  for (;;) {
    if (::waitpid(command_, &status, WNOHANG) == command_) {
      command_ = -1;
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (SteadyClock::now() >= until) break;
    std::this_thread::sleep_for(milliseconds(10));
  }
  stopped = true;
  ::kill(-command_, SIGTERM);
  const auto killAt = SteadyClock::now() + timing_.termGrace;
  while (::waitpid(command_, &status, WNOHANG) != command_) {
    if (SteadyClock::now() >= killAt) {
      ::kill(-command_, SIGKILL);
      ::waitpid(command_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(milliseconds(10));
  }
  command_ = -1;
  return false;
}

sys::Status StreamPrinter::finish() {
  const auto deadline = SteadyClock::now() + timing_.finish;
  // The rest of the stream, while the reader takes it and the time lasts.
  while (!failed_ && sent_ < buffer_.size() && SteadyClock::now() < deadline) {
    drain(Wait::no);
    if (sent_ < buffer_.size())
      waitForRoom(fd_, std::chrono::duration_cast<milliseconds>(deadline - SteadyClock::now()));
  }
  bool good = !failed_ && sent_ == buffer_.size();
  if (fd_ >= 0 && ::close(fd_) != 0) good = false;
  fd_ = -1;
  bool stopped = false;
  if (command_ > 0) {
    const auto left = std::max(deadline - SteadyClock::now(), SteadyClock::duration::zero());
    if (!endCommand(left, stopped)) good = false;
  }
  if (stopped)
    return sys::fail("the printer command " + name_ + " did not end within " +
                     std::to_string(timing_.finish.count() / 1000) + " s and was stopped");
  if (!good) return sys::fail("the printer stream to " + name_ + " failed");
  return {};
}

}  // namespace host
