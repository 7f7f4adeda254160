#pragma once

#include <chrono>
#include <cstdio>
#include <ctime>

namespace jx::cli {

// Writes "step: N ms wall, M ms CPU" lines to standard error when on; does
// nothing otherwise.
class StepTimer {
 public:
  explicit StepTimer(bool on)
      : on_(on), last_(std::chrono::steady_clock::now()), lastCpu_(std::clock()) {}
  void step(const char* name) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    std::fprintf(stderr, "%s: %.1f ms wall, %.1f ms CPU\n", name,
                 std::chrono::duration<double, std::milli>(now - last_).count(),
                 1000.0 * static_cast<double>(cpu - lastCpu_) / CLOCKS_PER_SEC);
    last_ = now;
    lastCpu_ = cpu;
  }

 private:
  bool on_;
  std::chrono::steady_clock::time_point last_;
  std::clock_t lastCpu_;
};

}  // namespace jx::cli
