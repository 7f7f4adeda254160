#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace juxtra {

// A bounded set of worker threads with a bounded queue. Threads start on demand up to
// `max_threads` and end after a while idle. `submit` refuses work (returns false) when the
// queue is full or no thread can run it; it never throws. A job's exceptions are caught.
class WorkerPool {
 public:
  WorkerPool(size_t max_threads, size_t max_queued)
      : max_threads_(max_threads), max_queued_(max_queued) {}
  // Waits for queued jobs to finish and the threads to end.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  bool submit(std::function<void()> job) noexcept;

  size_t threads() const;

 private:
  void worker() noexcept;

  const size_t max_threads_;
  const size_t max_queued_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable ended_;
  bool stopping_ = false;
  std::deque<std::function<void()>> jobs_;
  size_t threads_ = 0;
  size_t idle_ = 0;
};

}  // namespace juxtra
