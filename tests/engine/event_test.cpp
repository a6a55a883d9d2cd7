#include "engine/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(Event, HandlersRunInOrderAndRemovalDuringARaiseTakesEffectAtOnce) {
  eng::Event<int> ev;
  std::vector<int> seen;
  eng::Event<int>::HandlerId second = 0;
  ev.Add([&](int v) {
    seen.push_back(v);
    ev.Remove(second);  // not called in this raise any more
  });
  second = ev.Add([&](int v) { seen.push_back(v * 10); });
  ev.Add([&](int v) {
    seen.push_back(v * 100);
    ev.Add([&](int w) { seen.push_back(-w); });  // joins from the next raise
  });
  ev.Invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 100}));
  seen.clear();
  ev.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 200, -2}));
  ev.Clear();
  EXPECT_TRUE(ev.Empty());
}

// One thread adds and removes handlers while another raises the event: no
// handler removed before a raise starts may run in it. (Run under the
// thread sanitizer this also shows the live flag is read safely.)
TEST(Event, AddRemoveAndRaiseFromOtherThreads) {
  eng::Event<> ev;
  constexpr int kHandlers = 2000;
  std::atomic<int> removedUpTo{0};  // handlers below this index are gone
  std::atomic<bool> done{false};
  std::atomic<int> lateRuns{0};
  thread_local int removedAtRaiseStart = 0;

  std::thread raiser([&] {
    while (!done.load()) {
      removedAtRaiseStart = removedUpTo.load();
      ev.Invoke();
    }
  });
  for (int i = 0; i < kHandlers; ++i) {
    auto id = ev.Add([&, i] {
      if (i < removedAtRaiseStart) lateRuns.fetch_add(1);
    });
    ev.Remove(id);
    removedUpTo.store(i + 1);
  }
  done = true;
  raiser.join();
  EXPECT_EQ(lateRuns.load(), 0);
  EXPECT_TRUE(ev.Empty());
}

}  // namespace
