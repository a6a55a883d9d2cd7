/*
 * Exercises the queue that carries work to the main thread and the dispatcher that sends work to
 * the thread pool. A posted action waits until a frame drains the queue; work given to
 * RunOnThreadPoolThen runs on a worker, and its completion travels back through the same queue. A
 * pass holds the queue lock while it runs actions, which decides whether a new post joins that
 * pass or the next one. Tests that expect a completion wait for the pool first and then run a
 * frame.
 */
#include "core/main_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/testing.h"

namespace {

using qv::MainLoop;
using qv::TaskDispatcher;

TEST(MainLoop, MadeHiddenAndPersistentOnFirstUse) {
  eng::EngineTestScope engine;
  EXPECT_EQ(eng::FindObjectOfType<MainLoop>(), nullptr);
  MainLoop* loop = MainLoop::GetInstance();
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->GetGameObject()->GetName(), "[MainLoop]");
  EXPECT_TRUE(loop->GetGameObject()->IsHiddenInHierarchy());
  EXPECT_TRUE(loop->GetGameObject()->GetScene()->IsPersistent());
  MainLoop::EnsureCreated();
  EXPECT_EQ(MainLoop::GetInstance(), loop);
  EXPECT_EQ(eng::FindObjectsOfType<MainLoop>().size(), 1u);
}

TEST(MainLoop, WorkerPostsRunInTheNextPassInOrder) {
  eng::EngineTestScope engine;
  MainLoop::EnsureCreated();
  // Needs no lock: the worker has ended before the frame, and the actions that fill it run inside
  // engine.Frame() on this thread.
  std::vector<int> ran;
  std::thread([&] {
    for (int i = 1; i <= 3; ++i) MainLoop::Post([&ran, i] { ran.push_back(i); });
  }).join();
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(MainLoop::PendingCount(), 3u);
  engine.Frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(MainLoop::PendingCount(), 0u);
}

TEST(MainLoop, ActionPostedDuringThePassRunsInTheSamePass) {
  eng::EngineTestScope engine;
  std::vector<std::string> ran;
  // The queue starts as a, b; running a appends a-child behind b, and running a-child appends
  // a-grandchild, so one pass drains all four. Posting from inside an action also must not block
  // on the lock the pass already holds.
  MainLoop::Post([&] {
    ran.push_back("a");
    MainLoop::Post([&] {
      ran.push_back("a-child");
      TaskDispatcher::RunOnMainThread([&] { ran.push_back("a-grandchild"); });
    });
  });
  MainLoop::Post([&] { ran.push_back("b"); });
  engine.Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "a-child", "a-grandchild"}));
}

TEST(MainLoop, FailingActionEndsThePassAndTheRestRunNext) {
  eng::EngineTestScope engine;
  eng::LogCapture cap;
  std::vector<int> ran;
  MainLoop::Post([&] { ran.push_back(1); });
  MainLoop::Post([&] {
    ran.push_back(2);
    throw std::runtime_error("replay index unreadable");
  });
  MainLoop::Post([&] { ran.push_back(3); });
  // The error is logged and does not come out of Frame(). Action 3 stays queued for the next pass.
  engine.Frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_TRUE(cap.Contains("replay index unreadable"));
  engine.Frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));  // the failed one is not retried
  // The lock was released: a worker can still post.
  std::thread([&] { MainLoop::Post([&] { ran.push_back(4); }); }).join();
  engine.Frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

TEST(MainLoop, WorkerPostingDuringAPassLandsInTheNextPass) {
  eng::EngineTestScope engine;
  std::atomic<bool> workerRan{false};
  std::thread worker;
  MainLoop::Post([&] {
    worker = std::thread([&] { MainLoop::Post([&] { workerRan = true; }); });
    // Give the worker time to block on the queue lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  });
  engine.Frame();
  // Joined after the frame, not inside the action: there the worker would wait for the lock while
  // the pass waited for the worker, and neither could go on.
  worker.join();
  EXPECT_FALSE(workerRan.load());
  engine.Frame();
  EXPECT_TRUE(workerRan.load());
}

TEST(MainLoop, AbsentActionsChangeNothing) {
  eng::EngineTestScope engine;
  MainLoop::EnsureCreated();
  MainLoop::Post(nullptr);
  MainLoop::GetInstance()->Enqueue(MainLoop::Action{});
  TaskDispatcher::RunOnMainThread(nullptr);
  TaskDispatcher::RunOnThreadPool(nullptr);
  // An empty action is dropped when posted, so a pass has no empty function to call.
  EXPECT_EQ(MainLoop::PendingCount(), 0u);
  engine.Frame();
}

TEST(MainLoop, WorkerPostNeverMakesTheQueueObject) {
  eng::EngineTestScope engine;
  bool ran = false;
  std::thread([&] { MainLoop::Post([&] { ran = true; }); }).join();
  // A post from a worker queues the action without making the engine object, so the action waits
  // until the main thread has called EnsureCreated.
  EXPECT_EQ(eng::FindObjectOfType<MainLoop>(), nullptr);
  engine.Frame();
  EXPECT_FALSE(ran);
  MainLoop::EnsureCreated();  // start-up makes it; the waiting action then runs
  engine.Frame();
  EXPECT_TRUE(ran);
}

TEST(TaskDispatcher, WorkRunsOffTheMainThreadAndItsResultComesBack) {
  eng::EngineTestScope engine;
  MainLoop::EnsureCreated();
  const auto mainId = std::this_thread::get_id();
  std::thread::id workId, doneId;
  std::optional<qv::WorkResult<int>> got;
  TaskDispatcher::RunOnThreadPoolThen(
      [&] {
        workId = std::this_thread::get_id();
        return 41 + 1;
      },
      [&](qv::WorkResult<int> r) {
        doneId = std::this_thread::get_id();
        got = std::move(r);
      });
  eng::ThreadPool::Shared().WaitIdle();  // headless frames do not wait for workers
  EXPECT_FALSE(got.has_value());         // the completion waits for a pass
  engine.Frame();
  ASSERT_TRUE(got.has_value());
  EXPECT_NE(workId, mainId);
  EXPECT_EQ(doneId, mainId);
  EXPECT_TRUE(got->Ok());
  EXPECT_EQ(got->value, 42);
}

TEST(TaskDispatcher, FailingWorkStillReportsBack) {
  eng::EngineTestScope engine;
  MainLoop::EnsureCreated();
  std::optional<qv::WorkResult<std::string>> typed;
  std::optional<qv::WorkResult<void>> plain;
  // The return type is written out because a body that just throws would deduce void, and the
  // result would no longer be a WorkResult<std::string>.
  TaskDispatcher::RunOnThreadPoolThen([]() -> std::string { throw std::runtime_error("save file locked"); },
                                      [&](qv::WorkResult<std::string> r) { typed = std::move(r); });
  // An int carries no message, so the error is a fixed text instead of a what() string.
  TaskDispatcher::RunOnThreadPoolThen([] { throw 7; }, [&](qv::WorkResult<void> r) { plain = std::move(r); });
  eng::ThreadPool::Shared().WaitIdle();
  engine.Frame();
  ASSERT_TRUE(typed.has_value() && plain.has_value());
  EXPECT_FALSE(typed->Ok());
  EXPECT_FALSE(typed->value.has_value());
  EXPECT_EQ(typed->error, "save file locked");
  EXPECT_FALSE(plain->Ok());
  EXPECT_EQ(plain->error, "unknown error");
}

TEST(TaskDispatcher, EngineShutdownWaitsForTheWorkerBeforeTheQueueGoes) {
  std::atomic<bool> started{false}, finished{false};
  // A plain bool is enough: the completion would run on the main thread, while the two atomics are
  // written by the worker and read here.
  bool completed = false;
  {
    eng::EngineTestScope engine;
    MainLoop::EnsureCreated();
    TaskDispatcher::RunOnThreadPoolThen(
        [&] {
          started = true;
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          finished = true;
        },
        [&](qv::WorkResult<void>) { completed = true; });
    while (!started) std::this_thread::yield();
  }  // the engine shuts down with the work in flight
  // The worker ended inside the shutdown, and its completion went with the
  // queue object instead of landing in the queue afterwards.
  EXPECT_TRUE(finished.load());
  // Gives a worker that outlived the shutdown time to post; without the pause the count could be
  // read too early and still be 0.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(MainLoop::PendingCount(), 0u);
  EXPECT_FALSE(completed);
}

// The game's first resource load makes the pool before anything touches the
// queue, so at exit the queue's statics go first. A worker still loading when
// the process ends then posts into freed memory, which the sanitizer build
// turns into a failed exit.
TEST(TaskDispatcherDeathTest, QuittingWithALoadInFlightExitsCleanly) {
  // This style runs the test again in a fresh process, so no earlier test has already made the
  // pool or the queue, and the order of creation below is the one that counts.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        eng::ThreadPool::Shared();
        std::atomic<bool> started{false};
        {
          eng::EngineTestScope engine;
          MainLoop::EnsureCreated();
          TaskDispatcher::RunOnThreadPoolThen(
              [&] {
                started = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                // Longer than a string's inline buffer, so the result owns heap memory on its way
                // to the completion.
                return std::string(1000, 's');
              },
              [](qv::WorkResult<std::string>) {});
          while (!started) std::this_thread::yield();
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(TaskDispatcher, PlainWorkItemRunsOnThePool) {
  eng::EngineTestScope engine;
  std::atomic<int> runs{0};
  for (int i = 0; i < 20; ++i) TaskDispatcher::RunOnThreadPool([&] { ++runs; });
  eng::ThreadPool::Shared().WaitIdle();
  EXPECT_EQ(runs.load(), 20);
}

}  // namespace
