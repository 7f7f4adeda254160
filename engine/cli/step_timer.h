#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace jx::cli {

// Writes "step: N ms wall, M ms CPU, P new pages" lines to standard error
// when on (new pages: minor page faults, memory touched for the first time);
// does nothing otherwise.
class StepTimer {
 public:
  explicit StepTimer(bool on)
      : on_(on),
        last_(std::chrono::steady_clock::now()),
        lastCpu_(std::clock()),
        lastFaults_(on ? minorFaults() : 0) {}
  void step(const char* name) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    const long faults = minorFaults();
    std::fprintf(stderr, "%s: %.1f ms wall, %.1f ms CPU, %ld new pages\n", name,
                 std::chrono::duration<double, std::milli>(now - last_).count(),
                 1000.0 * static_cast<double>(cpu - lastCpu_) / CLOCKS_PER_SEC,
                 faults - lastFaults_);
    last_ = now;
    lastCpu_ = cpu;
    lastFaults_ = faults;
  }

 private:
  static long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
  }

  bool on_;
  std::chrono::steady_clock::time_point last_;
  std::clock_t lastCpu_;
  long lastFaults_;
};

}  // namespace jx::cli
