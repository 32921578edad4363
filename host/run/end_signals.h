#pragma once

namespace host {

// SIGTERM, SIGINT and SIGHUP during a run. The first one is only noted: the run then
// ends through its own end path, as a closed window ends it (the trace complete, the
// screenshot taken, a recovery copy kept). A second one ends the process at once,
// after the recovery copy that the last rest allows.
class EndSignals {
 public:
  EndSignals();
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The first signal that came, 0 while none has.
  static int received();
  static const char* name(int signal);
};

}  // namespace host
