/*
 * Checks WorkerPool from the outside with jobs that block on a shared gate. A test submits jobs,
 * waits until the expected number is running, opens the gate and then waits for the done count.
 * Since blocked jobs keep their threads busy, the thread limit and the queue limit show up as
 * exact numbers.
 */
#include "main/pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace juxtra {
namespace {

using namespace std::chrono_literals;

// Holds jobs until released, counting how many run at once.
struct Gate {
  std::promise<void> open;
  std::shared_future<void> opened = open.get_future().share();
  std::atomic<int> running{0};
  std::atomic<int> most{0};
  std::atomic<int> done{0};

  std::function<void()> job() {
    return [this] {
      const int now = ++running;
      int seen = most.load();
      // A failed exchange reloads seen, so the loop ends once a value at least as high as now is
      // recorded.
      while (now > seen && !most.compare_exchange_weak(seen, now)) {
      }
      opened.wait();
      --running;
      // Counted last, so a full done count means each job has finished with the gate.
      ++done;
    };
  }
};

// Gives up after ten seconds without failing; the expectation that follows reports the miss.
void wait_until(const std::function<bool()>& ready) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!ready() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
}

TEST(WorkerPool, RunsAtMostItsThreadsAndQueuesTheRest) {
  WorkerPool pool(2, 30);
  Gate gate;
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(pool.submit(gate.job()));
  wait_until([&] { return gate.running == 2; });
  // Leaves time for a third job to start, which would raise most above 2.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(gate.most, 2);
  EXPECT_EQ(pool.threads(), 2u);
  gate.open.set_value();
  wait_until([&] { return gate.done == 25; });
  EXPECT_EQ(gate.done, 25);
  EXPECT_EQ(gate.most, 2);
}

TEST(WorkerPool, RefusesWorkWhenTheQueueIsFull) {
  WorkerPool pool(1, 3);
  Gate gate;
  ASSERT_TRUE(pool.submit(gate.job()));
  // The first job must have left the queue before the rest arrive, or it would take one of the
  // three places. One running plus three queued gives the done count of 4.
  wait_until([&] { return gate.running == 1; });
  int accepted = 0;
  for (int i = 0; i < 10; ++i) accepted += pool.submit(gate.job()) ? 1 : 0;
  EXPECT_EQ(accepted, 3);
  gate.open.set_value();
  wait_until([&] { return gate.done == 4; });
  EXPECT_EQ(gate.done, 4);
}

TEST(WorkerPool, AThrowingJobDoesNotEndTheProcessOrTheThread) {
  WorkerPool pool(1, 4);
  std::promise<void> after;
  // An exception that leaves a std::thread's function ends the process through std::terminate, so
  // the second job runs only if the pool catches this one.
  ASSERT_TRUE(pool.submit([] { throw std::runtime_error("boom"); }));
  ASSERT_TRUE(pool.submit([&] { after.set_value(); }));
  EXPECT_EQ(after.get_future().wait_for(10s), std::future_status::ready);
}

}  // namespace
}  // namespace juxtra
