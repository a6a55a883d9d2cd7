/*
 * Checks the plain, engine-free singleton: creation under a lock, OnInit run once, and what is
 * left behind when construction or OnInit throws. Every test has a type of its own, because a
 * type's instance lives in static state that nothing here resets. The rule they share is that
 * other threads see either no instance or a fully initialised one, while the thread inside OnInit
 * may already reach it.
 */
#include "core/singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Slow OnInit widens the window in which a reader could see a half-made object.
struct SlowInit : qv::Singleton<SlowInit> {
  // Atomic because a faulty double creation would raise these counters from several threads at
  // once.
  static inline std::atomic<int> constructed{0};
  static inline std::atomic<int> inits{0};
  // These are plain fields. Other threads may read them only because the instance becomes visible
  // to them after OnInit has finished.
  int value = 0;
  bool ready = false;
  SlowInit() { ++constructed; }
  void OnInit() override {
    ++inits;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    value = 42;
    ready = true;
  }
};

TEST(Singleton, ManyThreadsShareOneFullyInitialisedInstance) {
  EXPECT_EQ(SlowInit::PeekInstance(), nullptr);
  constexpr int kThreads = 12;
  // Holds the threads back until all are started, so that their first calls collide.
  std::atomic<bool> go{false};
  std::atomic<int> sawReady{0};
  // Sized in advance, so each thread writes only its own slot and needs no lock.
  std::vector<SlowInit*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      // Peeking while another thread is inside OnInit must give null or a ready instance.
      for (int k = 0; k < 50; ++k)
        if (SlowInit* p = SlowInit::PeekInstance(); p && !(p->ready && p->value == 42)) return;
      // A thread that peeked a half-made object has already returned, which leaves its slot null
      // and sawReady below 12.
      SlowInit& s = SlowInit::GetInstance();
      seen[i] = &s;
      if (s.ready && s.value == 42) ++sawReady;
    });
  go = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(SlowInit::constructed.load(), 1);
  EXPECT_EQ(SlowInit::inits.load(), 1);
  EXPECT_EQ(sawReady.load(), kThreads);
  for (auto* p : seen) EXPECT_EQ(p, &SlowInit::GetInstance());
  EXPECT_EQ(SlowInit::PeekInstance(), &SlowInit::GetInstance());
}

struct Counted : qv::Singleton<Counted> {
  static inline int inits = 0;
  void OnInit() override { ++inits; }
};

TEST(Singleton, PeekNeverCreatesAndInitOnceRunsOnce) {
  EXPECT_EQ(Counted::PeekInstance(), nullptr);
  EXPECT_EQ(Counted::PeekInstance(), nullptr);
  Counted& a = Counted::GetInstance();
  EXPECT_EQ(&a, &Counted::GetInstance());
  // GetInstance has run OnInit already, so neither call may raise the count.
  a.InitOnce();
  a.InitOnce();
  EXPECT_EQ(Counted::inits, 1);
}

struct FailingInit : qv::Singleton<FailingInit> {
  static inline int inits = 0;
  void OnInit() override {
    ++inits;
    throw std::runtime_error("no data");
  }
};

TEST(Singleton, OnInitFailureReachesCallerAndIsNotRetried) {
  EXPECT_THROW(FailingInit::GetInstance(), std::runtime_error);
  // The object stays stored although its OnInit threw. It counts as initialised, so later callers
  // get it without an error and must not take its data for granted.
  ASSERT_NE(FailingInit::PeekInstance(), nullptr);
  FailingInit& again = FailingInit::GetInstance();  // no throw: stored and initialised
  again.InitOnce();
  EXPECT_EQ(&again, FailingInit::PeekInstance());
  EXPECT_EQ(FailingInit::inits, 1);
}

struct FailingCtor : qv::Singleton<FailingCtor> {
  static inline int attempts = 0;
  FailingCtor() {
    // The count goes up before the throw, so the failed try is included and two attempts are
    // expected in the end.
    if (++attempts == 1) throw std::runtime_error("first try fails");
  }
};

TEST(Singleton, ConstructorFailureStoresNothingAndReleasesTheLock) {
  EXPECT_THROW(FailingCtor::GetInstance(), std::runtime_error);
  EXPECT_EQ(FailingCtor::PeekInstance(), nullptr);
  // Another thread can still take the lock and make it.
  FailingCtor* made = nullptr;
  // A new thread is used because the one that failed might pass a lock it still held itself; if
  // the lock had stayed taken, the join would hang.
  std::thread([&] { made = &FailingCtor::GetInstance(); }).join();
  EXPECT_EQ(made, FailingCtor::PeekInstance());
  EXPECT_EQ(FailingCtor::attempts, 2);
}

struct SelfReaching : qv::Singleton<SelfReaching> {
  SelfReaching* fromInit = nullptr;
  SelfReaching* peekedInInit = nullptr;
  void OnInit() override {
    // Called on the creating thread while creation is under way: it must neither deadlock nor
    // start OnInit again.
    fromInit = &GetInstance();
    peekedInInit = PeekInstance();
  }
};

TEST(Singleton, OnInitMayReachItsOwnInstance) {
  SelfReaching& s = SelfReaching::GetInstance();
  EXPECT_EQ(s.fromInit, &s);
  EXPECT_EQ(s.peekedInInit, &s);
}

}  // namespace
