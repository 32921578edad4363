#include "host/run/end_signals.h"

#include <signal.h>

#include <csignal>

#include "host/recovery/recovery.h"

namespace host {

namespace {

constexpr int handled[] = {SIGTERM, SIGINT, SIGHUP};
volatile std::sig_atomic_t first = 0;
struct sigaction previous[std::size(handled)];

void onSignal(int sig) {
  if (first == 0) {
    first = sig;
    return;
  }
  Recovery::writeFromSignal();
  // Ended by the signal, as the parent expects of it.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);
}

}  // namespace

EndSignals::EndSignals() {
  first = 0;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // Slow calls go on: the run looks at the flag on its next mouse read.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(handled); ++i) sigaction(handled[i], &action, &previous[i]);
}

EndSignals::~EndSignals() {
  for (std::size_t i = 0; i < std::size(handled); ++i) sigaction(handled[i], &previous[i], nullptr);
}

int EndSignals::received() { return first; }

const char* EndSignals::name(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal";
  }
}

}  // namespace host
