#include "host/window/clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "formats/readers.h"

namespace host {

namespace {

// A clipboard owner that does not answer must not hang the window.
constexpr int toolTimeoutMs = 5000;

const char* toolName(ClipboardTool tool) { return tool == ClipboardTool::xclip ? "xclip" : "wl-clipboard"; }

struct Ran {
  int status = -1;
  std::vector<uint8_t> out;
};

// Runs argv with `in` on its standard input and its standard output gathered (at
// most `maxOut` bytes; none: to /dev/null, as a tool that leaves a process behind to
// serve the clipboard would hold the pipe open); standard error is dropped. Waits at
// most toolTimeoutMs.
sys::Result<Ran> runTool(const std::vector<std::string>& argv, const std::vector<uint8_t>& in, std::size_t maxOut) {
  int toChild[2], fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0) return sys::failErrno("cannot make a pipe");
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return sys::failErrno("cannot make a pipe");
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(toChild[0], 0);
    const int null = open("/dev/null", O_WRONLY);
    dup2(maxOut ? fromChild[1] : null, 1);
    if (null >= 0) dup2(null, 2);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  if (child < 0) {
    close(toChild[1]);
    close(fromChild[0]);
    return sys::failErrno("cannot start " + argv[0]);
  }
  // A tool that stops reading must not kill the window with SIGPIPE.
  struct sigaction ignore{}, before{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &before);
  Ran ran;
  std::size_t written = 0;
  bool tooLarge = false, timedOut = false;
  int inFd = toChild[1], outFd = fromChild[0];
  if (!maxOut) {
    close(outFd);
    outFd = -1;
  }
  if (in.empty()) {
    close(inFd);
    inFd = -1;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(toolTimeoutMs);
  while (outFd >= 0 || inFd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd fds[2];
    int n = 0;
    if (outFd >= 0) fds[n++] = {outFd, POLLIN, 0};
    if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
    if (poll(fds, static_cast<nfds_t>(n), static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == outFd) {
        uint8_t buf[65536];
        const ssize_t got = read(outFd, buf, sizeof buf);
        if (got <= 0) {
          close(outFd);
          outFd = -1;
        } else if (ran.out.size() + static_cast<std::size_t>(got) > maxOut) {
          tooLarge = true;
          close(outFd);
          outFd = -1;
        } else {
          ran.out.insert(ran.out.end(), buf, buf + got);
        }
      } else {
        const ssize_t put = write(inFd, in.data() + written, in.size() - written);
        if (put > 0) written += static_cast<std::size_t>(put);
        if (put < 0 || written == in.size()) {
          close(inFd);
          inFd = -1;
        }
      }
    }
  }
  if (inFd >= 0) close(inFd);
  if (outFd >= 0) close(outFd);
  if (timedOut || tooLarge) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  sigaction(SIGPIPE, &before, nullptr);
  if (timedOut) return sys::fail(argv[0] + " did not answer in " + std::to_string(toolTimeoutMs / 1000) + " s");
  if (tooLarge) return sys::fail("the clipboard holds more than a picture the editor can take");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    return sys::fail(std::string("the clipboard needs ") + argv[0] + " (the package " +
                     (argv[0] == "xclip" ? "xclip" : "wl-clipboard") + ")");
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The picture types taken from the clipboard, the first offered first.
constexpr const char* pictureTypes[] = {"image/png", "image/tiff", "image/x-portable-bitmap",
                                        "image/x-portable-graymap", "image/x-portable-pixmap",
                                        "image/x-portable-anymap", "image/vnd.zbrush.pcx", "image/x-pcx"};

}  // namespace

ClipboardTool clipboardToolFor(const std::string& videoDriver) {
  return videoDriver == "wayland" ? ClipboardTool::wlClipboard : ClipboardTool::xclip;
}

sys::Status copyToClipboard(ClipboardTool tool, const std::string& mimeType, const std::vector<uint8_t>& bytes) {
  // Both tools stay behind in the background to serve the clipboard, and end when
  // another program takes it.
  const std::vector<std::string> argv =
      tool == ClipboardTool::xclip ? std::vector<std::string>{"xclip", "-selection", "clipboard", "-t", mimeType, "-i"}
                                   : std::vector<std::string>{"wl-copy", "--type", mimeType};
  const sys::Result<Ran> ran = runTool(argv, bytes, 0);
  if (!ran) return ran.failure();
  if (ran->status != 0) return sys::fail(std::string(toolName(tool)) + " could not take the picture");
  return {};
}

sys::Result<ClipboardContent> pasteFromClipboard(ClipboardTool tool) {
  const bool x = tool == ClipboardTool::xclip;
  const sys::Result<Ran> offered =
      runTool(x ? std::vector<std::string>{"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}
                : std::vector<std::string>{"wl-paste", "--list-types"},
              {}, 1 << 16);
  if (!offered) return offered.failure();
  if (offered->status != 0) return sys::fail("the clipboard is empty");
  const std::string list(offered->out.begin(), offered->out.end());
  auto has = [&list](const std::string& type) {
    for (std::size_t at = list.find(type); at != std::string::npos; at = list.find(type, at + 1)) {
      const bool startsLine = at == 0 || list[at - 1] == '\n';
      const std::size_t end = at + type.size();
      if (startsLine && (end == list.size() || list[end] == '\n' || list[end] == '\r')) return true;
    }
    return false;
  };
  std::string type;
  for (const char* t : pictureTypes)
    if (type.empty() && has(t)) type = t;
  if (type.empty() && has("text/uri-list")) type = "text/uri-list";
  if (type.empty()) return sys::fail("the clipboard holds no picture");
  const sys::Result<Ran> got =
      runTool(x ? std::vector<std::string>{"xclip", "-selection", "clipboard", "-t", type, "-o"}
                : std::vector<std::string>{"wl-paste", "--no-newline", "--type", type},
              {}, formats::maxFileBytes);
  if (!got) return got.failure();
  if (got->status != 0) return sys::fail(std::string(toolName(tool)) + " could not give the clipboard's " + type);
  ClipboardContent content;
  content.mimeType = type;
  if (type == "text/uri-list") {
    content.files = filesOfUriList(std::string(got->out.begin(), got->out.end()));
    if (content.files.empty()) return sys::fail("the clipboard names no local file");
  } else {
    content.bytes = got->out;
    if (content.bytes.empty()) return sys::fail("the clipboard's " + type + " is empty");
  }
  return content;
}

std::vector<std::string> filesOfUriList(const std::string& text) {
  std::vector<std::string> files;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // file:///path or file://localhost/path
    std::string rest;
    if (line.rfind("file:///", 0) == 0)
      rest = line.substr(7);
    else if (line.rfind("file://localhost/", 0) == 0)
      rest = line.substr(16);
    else
      continue;
    std::string path;
    bool bad = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '%' && i + 2 < rest.size() && hexDigit(rest[i + 1]) >= 0 && hexDigit(rest[i + 2]) >= 0) {
        const char c = static_cast<char>(hexDigit(rest[i + 1]) * 16 + hexDigit(rest[i + 2]));
        if (c == '\0') bad = true;
        path += c;
        i += 2;
      } else {
        path += rest[i];
      }
    }
    if (!bad) files.push_back(path);
  }
  return files;
}

}  // namespace host
