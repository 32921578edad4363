#pragma once
// Our code and its peer timed side by side in the same iterations, so that both see
// the same machine load; CPU time of this thread, which other processes do not add to.
#include <benchmark/benchmark.h>

#include <ctime>

namespace bench {

inline double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Runs OURS and then REFERENCE once an iteration; reports the milliseconds of each
// and their ratio as counters.
template <typename Ours, typename Reference>
void pair(benchmark::State& state, Ours ours, Reference reference) {
  double oursSeconds = 0, referenceSeconds = 0;
  for (auto _ : state) {
    const double t0 = threadSeconds();
    ours();
    const double t1 = threadSeconds();
    reference();
    const double t2 = threadSeconds();
    oursSeconds += t1 - t0;
    referenceSeconds += t2 - t1;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = 1e3 * oursSeconds / n;
  state.counters["reference_ms"] = 1e3 * referenceSeconds / n;
  state.counters["ratio"] = referenceSeconds > 0 ? oursSeconds / referenceSeconds : 0;
}

}  // namespace bench
