/*
 * Hands writes from many threads to one thread that owns the connection. submit queues a pointer
 * to its own stack object and sleeps; loop takes a batch, runs it in a transaction and wakes the
 * callers.
 */
#include "store/write_queue.h"

#include <stdexcept>

namespace juxtra::server {

WriteQueue::WriteQueue(std::unique_ptr<sqlite::Connection> conn, size_t max_batch)
    : conn_(std::move(conn)), max_batch_(max_batch ? max_batch : 1) {
  thread_ = std::thread([this] { loop(); });
}

WriteQueue::~WriteQueue() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // Writes already queued are still run before the thread ends.
  wake_.notify_all();
  thread_.join();
}

StoreStatus WriteQueue::submit(Write write) {
  Pending pending{std::move(write)};
  std::unique_lock lock(mutex_);
  if (stop_) throw std::runtime_error("store closed");
  queue_.push_back(&pending);
  wake_.notify_one();
  // The queue points at this local object, so returning before done is set would leave a dangling
  // pointer.
  finished_.wait(lock, [&] { return pending.done; });
  if (pending.error) std::rethrow_exception(pending.error);
  return pending.status;
}

void WriteQueue::loop() {
  for (;;) {
    std::deque<Pending*> batch;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, nothing left
      while (!queue_.empty() && batch.size() < max_batch_) {
        batch.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    run_batch(batch);
    {
      std::lock_guard lock(mutex_);
      for (Pending* p : batch) p->done = true;
    }
    finished_.notify_all();
  }
}

void WriteQueue::run_batch(std::deque<Pending*>& batch) {
  try {
    // Takes the write lock at once, so failure to get it fails the batch before any write has run.
    conn_->exec("BEGIN IMMEDIATE");
  } catch (...) {
    for (Pending* p : batch) p->error = std::current_exception();
    return;
  }
  for (Pending* p : batch) {
    try {
      conn_->exec("SAVEPOINT one_write");
      try {
        p->status = p->write(*conn_);
      } catch (...) {
        p->error = std::current_exception();
      }
      // ROLLBACK TO undoes the changes but keeps the savepoint, so RELEASE is needed in both
      // cases.
      if (p->error) conn_->exec("ROLLBACK TO one_write");
      conn_->exec("RELEASE one_write");
    } catch (...) {
      if (!p->error) p->error = std::current_exception();
    }
  }
  try {
    conn_->exec("COMMIT");
  } catch (...) {
    const auto error = std::current_exception();
    try {
      conn_->exec("ROLLBACK");
    } catch (...) {
    }
    // Nothing was stored, so writes that had succeeded must report the error too.
    for (Pending* p : batch) p->error = error;
  }
}

}  // namespace juxtra::server
