#include "engine/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/log.h"

namespace {

TEST(ThreadPool, DefaultHasAtLeastTwoWorkers) {
  EXPECT_GE(eng::ThreadPool::DefaultWorkerCount(), 2);
  eng::ThreadPool pool;
  EXPECT_EQ(pool.WorkerCount(), eng::ThreadPool::DefaultWorkerCount());
}

TEST(ThreadPool, EveryItemRunsOnceOffTheCallingThread) {
  eng::ThreadPool pool(3);
  std::atomic<int> runs{0};
  std::atomic<bool> ranOnCaller{false};
  std::mutex m;
  std::set<std::thread::id> threads;
  const auto caller = std::this_thread::get_id();
  for (int i = 0; i < 500; ++i)
    ASSERT_TRUE(pool.Submit([&] {
      if (std::this_thread::get_id() == caller) ranOnCaller = true;
      std::lock_guard lock(m);
      threads.insert(std::this_thread::get_id());
      ++runs;
    }));
  pool.WaitIdle();
  EXPECT_EQ(runs.load(), 500);
  EXPECT_FALSE(ranOnCaller.load());
  EXPECT_LE(threads.size(), 3u);
}

TEST(ThreadPool, ThrowingItemIsLoggedAndWorkersSurvive) {
  eng::LogCapture cap;
  eng::ThreadPool pool(2);
  std::atomic<int> after{0};
  for (int i = 0; i < 4; ++i) pool.Submit([] { throw std::runtime_error("disk gone"); });
  pool.Submit([] { throw 42; });
  for (int i = 0; i < 10; ++i) pool.Submit([&] { ++after; });
  pool.WaitIdle();
  EXPECT_EQ(after.load(), 10);
  EXPECT_TRUE(cap.Contains("disk gone"));
  EXPECT_EQ(cap.Count(eng::LogLevel::Error), 5);
}

TEST(ThreadPool, ShutdownRunsQueuedWorkThenRefuses) {
  std::atomic<int> runs{0};
  eng::ThreadPool pool(2);
  for (int i = 0; i < 50; ++i)
    pool.Submit([&] {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      ++runs;
    });
  pool.Shutdown();
  EXPECT_EQ(runs.load(), 50);
  EXPECT_FALSE(pool.Submit([&] { ++runs; }));
  EXPECT_FALSE(pool.Submit(nullptr));
  pool.Shutdown();  // second call is harmless
  EXPECT_EQ(runs.load(), 50);
}

TEST(ThreadPool, StopLetsTheRunningItemEndDropsTheWaitingOnesAndReopens) {
  eng::ThreadPool pool(1);
  std::atomic<bool> started{false}, finished{false};
  std::atomic<int> waitingRan{0};
  ASSERT_TRUE(pool.Submit([&] {
    started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    finished = true;
  }));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(pool.Submit([&] { ++waitingRan; }));
  while (!started) std::this_thread::yield();
  pool.Stop();
  // Joined: the item in flight has ended, and what waited never starts.
  EXPECT_TRUE(finished.load());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(waitingRan.load(), 0);
  // Open again: new work runs on fresh workers.
  ASSERT_TRUE(pool.Submit([&] { ++waitingRan; }));
  pool.WaitIdle();
  EXPECT_EQ(waitingRan.load(), 1);
  pool.Stop();
  pool.Stop();  // nothing running: harmless
}

TEST(ThreadPool, EmptyItemIsRefused) {
  eng::ThreadPool pool(2);
  EXPECT_FALSE(pool.Submit(eng::ThreadPool::WorkItem{}));
}

}  // namespace
