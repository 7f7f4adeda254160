#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "store/share_store.h"
#include "store/sqlite_db.h"

namespace juxtra::server {

// Runs writes on one connection and thread. Writes waiting together share one transaction
// (group commit); each runs in its own savepoint, so a write that throws leaves no trace.
// A write that refuses (returns a status other than kOk) must refuse before changing anything,
// except for removing expired shares, which is kept.
// submit() returns once the transaction holding the write has committed.
class WriteQueue {
 public:
  using Write = std::function<StoreStatus(sqlite::Connection&)>;

  WriteQueue(std::unique_ptr<sqlite::Connection> conn, size_t max_batch);
  ~WriteQueue();

  StoreStatus submit(Write write);

 private:
  struct Pending {
    Write write;
    StoreStatus status = StoreStatus::kOk;
    std::exception_ptr error;
    bool done = false;
  };
  void loop();
  void run_batch(std::deque<Pending*>& batch);

  std::unique_ptr<sqlite::Connection> conn_;
  size_t max_batch_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::deque<Pending*> queue_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace juxtra::server
