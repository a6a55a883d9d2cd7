/*
 * Checks delayed calls, plain routines and controllable tasks, all driven by one hidden host
 * object that the first real request creates. The tests step the engine frame by frame and compare
 * logs or counters, so they pin down on which frame something runs and whether it already ran
 * inside the call. The frame counts assume steps of 1/60 s, so 145 frames are about 2.42 s. Tasks
 * wrap a routine: Start runs its first step, later frames continue it, and Stop or Complete ends
 * it early with or without raising Finished.
 */
#include "core/routine_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/testing.h"
#include "engine/time.h"

namespace {

using eng::Routine;
using qv::RoutineController;
using qv::RoutineTask;
using Log = std::vector<std::string>;

// A fresh host for every test (the engine scope destroys it at its end).
class RoutineControllerTest : public ::testing::Test {
 protected:
  // The engine member is built before this body runs, so the reset happens with an engine already
  // in place.
  RoutineControllerTest() { RoutineController::ResetTypeForTesting(); }
  eng::EngineTestScope engine;
};

TEST_F(RoutineControllerTest, HostIsHiddenPersistentAndDelayedCallsSurviveSceneLoads) {
  RoutineController::DelayCall(0.5f, nullptr);
  EXPECT_EQ(RoutineController::PeekInstance(), nullptr);  // absent action makes nothing
  bool ran = false;
  RoutineController::DelayCall(0.5f, [&] { ran = true; });
  RoutineController* host = RoutineController::PeekInstance();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetGameObject()->GetName(), "[RoutineController]");
  EXPECT_TRUE(host->GetGameObject()->IsHiddenInHierarchy());
  EXPECT_TRUE(host->GetGameObject()->GetScene()->IsPersistent());
  // The other scene is built empty, so nothing in it could recreate the host or the waiting call.
  eng::SceneManager::RegisterBuilder("Other", [](eng::Scene&) {});
  eng::SceneManager::LoadScene("Other");
  // 40 frames are about 0.67 s, enough for the 0.5 s delay even though the scene changed in
  // between.
  engine.Frames(40);
  EXPECT_TRUE(ran);
}

TEST_F(RoutineControllerTest, ScaledDelayHoldsWhilePausedRealDelayDoesNot) {
  bool scaled = false, real = false;
  // With a scale of 0, game time stands still while real time goes on, which separates the two
  // kinds of delay.
  eng::Time::SetTimeScale(0.0f);
  RoutineController::DelayCall(0.7f, [&] { scaled = true; });
  RoutineController::DelayCallEx(2.5f, true, [&] { real = true; });
  engine.Frames(145);  // ~2.42 s of real time
  EXPECT_FALSE(real);
  // 155 frames in all make about 2.58 s, just past the 2.5 s delay.
  engine.Frames(10);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  eng::Time::SetTimeScale(1.0f);
  engine.Frames(38);  // ~0.63 s of game time
  EXPECT_FALSE(scaled);
  // 48 frames at normal scale make 0.8 s, past the 0.7 s delay. The paused frames before them
  // counted for nothing.
  engine.Frames(10);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineControllerTest, NonPositiveDelayRunsOnALaterFrameNeverInsideTheCall) {
  for (bool realTime : {false, true}) {
    int runs = 0;
    RoutineController::DelayCallEx(-3.0f, realTime, [&] { ++runs; });
    RoutineController::DelayCallEx(0.0f, realTime, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    engine.Frame();
    EXPECT_EQ(runs, 2);
  }
  // Also when scheduled from an Update, before the same frame's routine pass.
  struct Caller : eng::Behaviour {
    int* runs = nullptr;
    bool scheduled = false;
    void Update() override {
      if (scheduled) return;
      scheduled = true;
      // The pointer is copied into the action, so the action does not depend on the Caller
      // component when it runs.
      RoutineController::DelayCall(0.0f, [r = runs] { ++*r; });
    }
  };
  int runs = 0;
  // The pointer is set after AddComponent but before the first frame, so Update finds it in place.
  eng::GameObject::Create("caller")->AddComponent<Caller>()->runs = &runs;
  // Update schedules the call during this frame, and the routine pass that follows in the same
  // frame must leave it alone: 0 runs now, 1 after the next frame.
  engine.Frame();
  EXPECT_EQ(runs, 0);
  engine.Frame();
  EXPECT_EQ(runs, 1);
}

TEST_F(RoutineControllerTest, FrameDelaysAndNextFrame) {
  Log log;
  RoutineController::DelayFrames(0, [&] { log.push_back("zero"); });
  RoutineController::DelayFrames(-2, [&] { log.push_back("negative"); });
  EXPECT_EQ(log, (Log{"zero", "negative"}));  // inside the call
  // Queued before "next" but logged after it: the frame count decides, not the order of the calls.
  RoutineController::DelayFrames(2, [&] { log.push_back("two"); });
  RoutineController::CallNextFrame([&] { log.push_back("next"); });
  engine.Frame();
  EXPECT_EQ(log, (Log{"zero", "negative", "next"}));
  engine.Frame();
  EXPECT_EQ(log, (Log{"zero", "negative", "next", "two"}));
  engine.Frames(3);
  // Four entries still, so no delayed action repeats.
  EXPECT_EQ(log.size(), 4u);
  // DelayFrames(0) from inside a delayed action also runs at once.
  RoutineController::CallNextFrame([&] {
    RoutineController::DelayFrames(0, [&] { log.push_back("nested-zero"); });
    log.push_back("after");
  });
  engine.Frame();
  // "nested-zero" stands before "after" because the inner action ran inside the DelayFrames call.
  EXPECT_EQ(log, (Log{"zero", "negative", "next", "two", "nested-zero", "after"}));
}

TEST_F(RoutineControllerTest, StartRoutineRunsTheFirstStepNow) {
  Log log;
  // The log is a parameter because a coroutine keeps its parameters in its own frame. Captures
  // stay in the lambda object, which would then have to outlive every resume.
  auto r = [](Log& l) -> Routine {
    l.push_back("1");
    co_await eng::NextFrame{};
    l.push_back("2");
  };
  // An empty routine is refused: StartRoutine answers false, and CreateTask below gives null in
  // place of a task.
  EXPECT_FALSE(RoutineController::StartRoutine(Routine{}));
  EXPECT_TRUE(RoutineController::StartRoutine(r(log)));
  EXPECT_EQ(log, (Log{"1"}));
  engine.Frame();
  EXPECT_EQ(log, (Log{"1", "2"}));
  EXPECT_EQ(RoutineController::CreateTask(Routine{}), nullptr);
}

// Waits once in scaled time and once for a frame, so it has three separate steps to be interrupted
// between.
Routine Inner(Log& l) {
  l.push_back("inner-1");
  co_await eng::WaitSeconds{1.0f};
  l.push_back("inner-2");
  co_await eng::NextFrame{};
  l.push_back("inner-3");
}

// Mixes a real-time wait, a nested routine and a scaled wait. Together with Inner it takes 5 + 1 +
// 2 seconds and a few frames, about 8 s.
Routine Outer(Log& l) {
  l.push_back("outer-1");
  co_await eng::WaitRealSeconds{5.0f};
  l.push_back("outer-2");
  co_await Inner(l);
  l.push_back("outer-3");
  co_await eng::WaitSeconds{2.0f};
  l.push_back("outer-4");
}

// Has no end of its own, so the tests that use it stop the task themselves. The counter rises by
// one for each step taken.
Routine Counter(int& steps) {
  for (;;) {
    ++steps;
    co_await eng::NextFrame{};
  }
}

TEST_F(RoutineControllerTest, TaskRunsToItsEndAndRaisesFinishedOnce) {
  Log log;
  auto task = RoutineController::CreateTask(Outer(log));
  int finished = 0;
  task->Finished.Add([&] { ++finished; });
  EXPECT_FALSE(task->IsRunning());
  EXPECT_TRUE(log.empty());  // not started
  EXPECT_TRUE(task->Start());
  EXPECT_FALSE(task->Start());  // already running
  EXPECT_EQ(log, (Log{"outer-1"}));
  // About 8 s of waiting is some 480 frames, so the limit of 1200 is reached only if the task
  // hangs.
  ASSERT_TRUE(engine.FramesUntil([&] { return !task->IsRunning(); }, 1200));
  EXPECT_EQ(log, (Log{"outer-1", "outer-2", "inner-1", "inner-2", "inner-3", "outer-3", "outer-4"}));
  EXPECT_EQ(finished, 1);
  // Raising Finished also empties it, so a handler has to be added again for another run.
  EXPECT_TRUE(task->Finished.Empty());
  engine.Frames(5);
  EXPECT_EQ(finished, 1);
}

TEST_F(RoutineControllerTest, PauseHoldsAndResumeContinues) {
  int steps = 0;
  auto task = RoutineController::CreateTask(Counter(steps));
  task->Start();
  engine.Frames(3);
  const int before = steps;
  task->Pause();
  EXPECT_TRUE(task->IsPaused());
  engine.Frames(5);
  EXPECT_EQ(steps, before);
  task->Resume();
  engine.Frames(2);
  // Only some progress is asked for, which leaves open on which of the two frames the routine
  // moves again.
  EXPECT_GT(steps, before);
  task->Stop(false);
}

TEST_F(RoutineControllerTest, StopEndsAtTheNextStepWithFinishedOnlyWhenAsked) {
  for (bool notify : {false, true}) {
    int steps = 0, finished = 0;
    auto task = RoutineController::CreateTask(Counter(steps));
    task->Finished.Add([&] { ++finished; });
    task->Start();
    engine.Frames(2);
    task->Stop(notify);
    EXPECT_FALSE(task->IsRunning());
    EXPECT_EQ(finished, 0);  // takes effect at the wrapper's next step
    // Taken after Stop, so any further step of the routine in the next frames would show.
    const int at = steps;
    engine.Frames(3);
    EXPECT_EQ(steps, at);
    EXPECT_EQ(finished, notify ? 1 : 0);
    // The handlers are removed in both cases; without notify they are dropped uncalled.
    EXPECT_TRUE(task->Finished.Empty());
  }
}

TEST_F(RoutineControllerTest, RestartRightAfterStopDoesNotStepTwice) {
  int steps = 0;
  auto task = RoutineController::CreateTask(Counter(steps));
  task->Start();
  task->Stop(false);
  // The stopped wrapper has not had its next step yet, so for a moment two wrappers belong to one
  // routine.
  task->Start();  // the first wrapper must end quietly
  const int at = steps;
  engine.Frames(4);
  // One step per frame. If the old wrapper were still driving the routine, four frames could add
  // up to eight steps.
  EXPECT_EQ(steps, at + 4);
  task->Stop(false);
}

TEST_F(RoutineControllerTest, CompleteDrainsNestedRoutinesAndTimedWaitsAtOnce) {
  Log log;
  auto task = RoutineController::CreateTask(Outer(log));
  int finished = 0;
  task->Finished.Add([&] { ++finished; });
  task->Start();
  // No frame runs between Start and the checks, so roughly 8 s of waits are skipped inside this
  // call and the steps keep their usual order.
  task->Complete(true);
  EXPECT_EQ(log, (Log{"outer-1", "outer-2", "inner-1", "inner-2", "inner-3", "outer-3", "outer-4"}));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(task->IsRunning());
  // The completing mark is down again once the call returns, along with the running one.
  EXPECT_FALSE(task->IsCompleting());
  EXPECT_TRUE(task->Finished.Empty());
  engine.Frames(10);  // the scheduled wrapper ends quietly
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(log.size(), 7u);
}

TEST_F(RoutineControllerTest, CompleteInsideANestedRoutineFinishesItBeforeItsParent) {
  Log log;
  auto task = RoutineController::CreateTask(Outer(log));
  bool completingSeen = false;
  task->Start();
  // The third entry is "inner-1", so Outer is waiting for Inner and Inner is in its one-second
  // wait. Getting there takes about 300 frames because of the 5 s real-time wait.
  ASSERT_TRUE(engine.FramesUntil([&] { return log.size() == 3; }, 600));  // waiting inside Inner
  task->Finished.Add([&] { completingSeen = task->IsCompleting(); });
  task->Complete(false);
  EXPECT_EQ(log, (Log{"outer-1", "outer-2", "inner-1", "inner-2", "inner-3", "outer-3", "outer-4"}));
  EXPECT_FALSE(completingSeen);  // Complete(false) raises nothing
  // 90 frames are 1.5 s, longer than the wait Inner was in, so a leftover timer would have added
  // an entry by now.
  engine.Frames(90);
  EXPECT_EQ(log.size(), 7u);
}

TEST_F(RoutineControllerTest, EndedTaskStartsAnEmptyWrapper) {
  Log log;
  auto task = RoutineController::CreateTask(Inner(log));
  // Complete also works on a task that was never started: all three steps of Inner run here.
  task->Complete(false);
  EXPECT_EQ(log.size(), 3u);
  int finished = 0;
  task->Finished.Add([&] { ++finished; });
  // The routine has no steps left, so the wrapper ends inside Start, and Finished is raised there
  // and not on a later frame.
  task->Start();
  EXPECT_FALSE(task->IsRunning());
  EXPECT_EQ(finished, 1);
}

}  // namespace
