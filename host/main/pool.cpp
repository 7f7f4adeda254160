#include "main/pool.h"

#include <chrono>
#include <thread>

namespace juxtra {

void BlockingPool::submit(std::function<void()> job) {
  std::unique_lock lock(mutex_);
  jobs_.push_back(std::move(job));
  if (idle_ >= jobs_.size()) {  // an idle thread is left for this job
    wake_.notify_one();
    return;
  }
  lock.unlock();
  std::thread([this] { worker(); }).detach();
}

void BlockingPool::worker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!jobs_.empty()) {
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
      continue;
    }
    ++idle_;
    const bool woken =
        wake_.wait_for(lock, std::chrono::seconds(10), [this] { return !jobs_.empty(); });
    --idle_;
    if (!woken) return;
  }
}

}  // namespace juxtra
