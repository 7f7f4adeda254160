/*
 * Runs jobs on detached threads that share one queue, with the mutex guarding the queue, the
 * counters and the stop flag. submit queues a job, then wakes an idle worker or starts a new one.
 * Workers drop the lock while a job runs and leave after ten idle seconds. The destructor waits
 * until the thread count is zero, since workers use the pool's members to the end.
 */
#include "main/pool.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

namespace juxtra {

bool WorkerPool::submit(std::function<void()> job) noexcept {
  try {
    std::unique_lock lock(mutex_);
    if (jobs_.size() >= max_queued_) return false;
    jobs_.push_back(std::move(job));
    // A woken worker counts as idle until it gets the lock, so idle workers are compared with all
    // waiting jobs: one idle and two queued calls for another thread.
    if (idle_ >= jobs_.size() || threads_ >= max_threads_) {
      wake_.notify_one();
      return true;
    }
    ++threads_;
    try {
      std::thread([this] { worker(); }).detach();
    } catch (...) {
      --threads_;
      // Without a new thread the job waits for a running one; with none, it cannot run.
      if (threads_ == 0) {
        // The lock has been held since the push, so the last job is still this one.
        jobs_.pop_back();
        return false;
      }
    }
    return true;
  } catch (...) {
    return false;
  }
}

WorkerPool::~WorkerPool() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  wake_.notify_all();
  ended_.wait(lock, [this] { return threads_ == 0; });
}

size_t WorkerPool::threads() const {
  std::lock_guard lock(mutex_);
  return threads_;
}

void WorkerPool::worker() noexcept {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!jobs_.empty()) {
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      try {
        job();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "juxtra: a background job failed: %s\n", e.what());
      } catch (...) {
        std::fprintf(stderr, "juxtra: a background job failed\n");
      }
      lock.lock();
      continue;
    }
    ++idle_;
    const bool woken = wake_.wait_for(lock, std::chrono::seconds(10),
                                      [this] { return !jobs_.empty() || stopping_; });
    --idle_;
    // On stopping, a worker leaves only once the queue is empty, so accepted jobs still run.
    if (!woken || (stopping_ && jobs_.empty())) {
      --threads_;
      ended_.notify_all();
      return;
    }
  }
}

}  // namespace juxtra
