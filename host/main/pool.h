#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace juxtra {

// Threads for blocking work: a job starts at once on an idle thread or a new one,
// so long jobs never hold back short ones. Idle threads end after a while.
class BlockingPool {
 public:
  void submit(std::function<void()> job);

 private:
  void worker();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  size_t idle_ = 0;
};

}  // namespace juxtra
