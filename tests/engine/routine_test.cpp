/*
 * Drives coroutines from GoogleTest cases, mostly by starting them on a component of a fresh host
 * object and stepping frames by hand, then comparing what has run so far. StartRoutine runs a body
 * up to its first wait before it returns, so tick counts begin at one. The last case needs no
 * engine: it advances the coroutines itself.
 */
#include "engine/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/testing.h"

namespace {

using eng::Routine;

struct Host : eng::Behaviour {};

Host* MakeHost() { return eng::GameObject::Create("host")->AddComponent<Host>(); }

Routine Child(std::vector<std::string>& log) {
  log.push_back("child-1");
  co_await eng::NextFrame{};
  log.push_back("child-2");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent-1");
  co_await Child(log);
  log.push_back("parent-2");
}

TEST(Routines, FirstStepRunsInsideStartAndNestedResumesSameFrame) {
  eng::EngineTestScope engine;
  std::vector<std::string> log;
  auto* host = MakeHost();
  host->StartRoutine(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent-1", "child-1"}));
  engine.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"parent-1", "child-1", "child-2", "parent-2"}));
}

TEST(Routines, ScaledWaitHoldsWhilePausedRealWaitDoesNot) {
  eng::EngineTestScope engine;
  bool scaledDone = false, realDone = false;
  auto* host = MakeHost();
  // The flag is a parameter, not a capture: the coroutine frame keeps parameters, while captures
  // would sit in the lambda object, a temporary gone after this statement.
  host->StartRoutine([](bool& d) -> Routine {
    co_await eng::WaitSeconds{0.5f};
    d = true;
  }(scaledDone));
  host->StartRoutine([](bool& d) -> Routine {
    co_await eng::WaitRealSeconds{0.5f};
    d = true;
  }(realDone));
  eng::Time::SetTimeScale(0.0f);
  engine.Frames(60);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(realDone);
  eng::Time::SetTimeScale(1.0f);
  // At 1/60 s a frame, 29 frames give about 0.483 s and two more about 0.517 s, so the 0.5 s wait
  // ends between the two checks. The 60 paused frames add nothing to it.
  engine.Frames(29);
  EXPECT_FALSE(scaledDone);
  engine.Frames(2);
  EXPECT_TRUE(scaledDone);
}

TEST(Routines, StopWhenOwnerDestroyedOrDeactivated) {
  eng::EngineTestScope engine;
  int ticks = 0;
  auto loop = [](int& t) -> Routine {
    while (true) {
      ++t;
      co_await eng::NextFrame{};
    }
  };
  auto* a = MakeHost();
  a->StartRoutine(loop(ticks));
  engine.Frames(3);
  EXPECT_EQ(ticks, 4);
  eng::Destroy(a->GetGameObject());
  engine.Frames(3);
  EXPECT_EQ(ticks, 5);  // the frame of the destroy still ticked
  EXPECT_EQ(eng::Routines::Count(), 0);

  int ticks2 = 0;
  auto* b = MakeHost();
  b->StartRoutine(loop(ticks2));
  b->GetGameObject()->SetActive(false);
  engine.Frames(3);
  EXPECT_EQ(ticks2, 1);
}

TEST(Routines, WaitForSecondsZeroDoesNotSpinInOnePass) {
  eng::EngineTestScope engine;
  int n = 0;
  MakeHost()->StartRoutine([](int& c) -> Routine {
    while (true) {
      ++c;
      co_await eng::WaitSeconds{0.0f};
    }
  }(n));
  engine.Frames(5);
  // One pass inside StartRoutine and one per frame: 1 + 5 = 6.
  EXPECT_EQ(n, 6);
}

TEST(Routines, ExceptionEndsTheRoutineAndIsLogged) {
  eng::EngineTestScope engine;
  eng::LogCapture cap;
  MakeHost()->StartRoutine([]() -> Routine {
    // The wait moves the throw into a frame's resume, out of the StartRoutine call.
    co_await eng::NextFrame{};
    throw std::runtime_error("bad step");
  }());
  engine.Frames(2);
  EXPECT_TRUE(cap.Contains("bad step"));
  EXPECT_EQ(eng::Routines::Count(), 0);
}

TEST(Routines, ManualAdvanceAndTakeNestedChild) {
  std::vector<std::string> log;
  Routine r = Parent(log);
  ASSERT_TRUE(r.Advance());
  EXPECT_EQ(r.CurrentWait().kind, eng::RoutineWait::Kind::Nested);
  // The child is now the caller's to finish; advancing the parent first would log parent-2 ahead
  // of child-2.
  Routine child = r.TakeNestedChild();
  // Drain the child by hand, skipping its waits, then the parent.
  while (child.Advance()) {
  }
  while (r.Advance()) {
  }
  EXPECT_EQ(log, (std::vector<std::string>{"parent-1", "child-1", "child-2", "parent-2"}));
}

}  // namespace
