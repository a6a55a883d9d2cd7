// A headless run of a fixed number of frames ends in the same run whether the
// workers are idle or kept busy: the frames wait for the loads instead of
// running ahead of them.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/app.h"
#include "engine/thread_pool.h"
#include "stg/game_context_published.h"
#include "stg/my_plane_object.h"
#include "whole_run_support.h"

namespace qv {
namespace {

struct RunState {
  std::int32_t stage = -1;
  GameControllerState state = GameControllerState::None;
  std::int32_t stageFrame = -1;
  bool plane = false;
  bool operator==(const RunState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RunState& s) {
  return out << "stage " << s.stage << " state " << static_cast<int>(s.state) << " frame " << s.stageFrame
             << (s.plane ? " with" : " without") << " a plane";
}

// From the title's start of a run, `frames` frames; every frame first hands
// each worker a job of `busyMillis`, so the loads queue behind them.
RunState RunFromTheTitle(int frames, int busyMillis) {
  WholeRunRig rig("lockstep", {{1, "[]", 0, ""}});
  EXPECT_TRUE(rig.booted);
  eng::Engine::SetHeadlessWaitsForWork(true);
  const int hook = eng::FrameHooks::Add(eng::FramePhase::Input, [busyMillis] {
    if (busyMillis <= 0) return;
    eng::ThreadPool& pool = eng::ThreadPool::Shared();
    for (int i = 0; i < pool.WorkerCount(); ++i)
      pool.Submit([busyMillis] { std::this_thread::sleep_for(std::chrono::milliseconds(busyMillis)); });
  });
  GameContext::startStage = 1;
  rig.Manager().StartGame();
  rig.engine->Frames(frames);
  RunState s;
  if (GameController* c = rig.Controller()) {
    s.stage = c->GetStageId();
    s.state = c->GetState();
  }
  if (StageDirector* d = GameContext::stageDirector.Get()) s.stageFrame = d->GetFrame();
  s.plane = GameContext::player.Get() != nullptr;
  eng::FrameHooks::Remove(hook);
  eng::Engine::SetHeadlessWaitsForWork(false);
  rig.RemoveData();
  return s;
}

TEST(HeadlessLockstep, AFixedNumberOfFramesEndsInTheSameRunHoweverBusyTheWorkers) {
  const RunState idle = RunFromTheTitle(240, 0);
  ASSERT_EQ(idle.state, GameControllerState::Play) << idle;
  ASSERT_GT(idle.stageFrame, 0) << idle;
  EXPECT_TRUE(idle.plane);
  EXPECT_EQ(RunFromTheTitle(240, 3), idle);
}

}  // namespace
}  // namespace qv
