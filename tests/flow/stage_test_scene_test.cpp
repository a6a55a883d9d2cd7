// The stage-test scene on stage 1's data: the runner started from a late
// frame once the factories are in, the placed plane and enemy, the live
// counts, and a stop that leaves the field empty for the next start.

#include "flow/stage_test_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "actors/boss_common_base.h"
#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/ui/graphic.h"
#include "flow/stage_preview.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_plane.h"
#include "stg/my_plane_object.h"
#include "stg/stage_registry.h"

namespace qv {
namespace {

constexpr const char* kStageOne = "_StageDatas/StageData01_N";

struct Scene {
  eng::EngineTestScope engine;
  BEStageTest* test = nullptr;
  BEStageDirector* clock = nullptr;

  bool Build(std::int32_t frame) {
    if (!StartStageTest(kStageOne, frame)) return false;
    test = eng::FindObjectOfType<BEStageTest>();
    clock = eng::FindObjectOfType<BEStageDirector>();
    return test && clock && engine.FramesUntil([&] { return test->IsStarted(); }, 60 * 60);
  }
  ObjController& Objects() { return clock->objController; }
};

// Live stage emitters a number of steps after the start.
int EmittersAfter(std::int32_t frame, int steps) {
  Scene s;
  EXPECT_TRUE(s.Build(frame));
  s.engine.Frames(steps);
  return s.Objects().GetEmitterCount();
}

TEST(StageTestScene, StartsTheStageAtTheChosenFrameWithThePlacedPlaneAndEnemy) {
  Scene s;
  ASSERT_TRUE(s.Build(3000));
  EXPECT_NE(GameContext::emitterFactory, nullptr);
  EXPECT_GT(s.test->StartedEmitters(), 0);
  const std::int32_t at = s.clock->GetFrame();
  EXPECT_GE(at, 3000);
  EXPECT_LE(at, 3001);
  s.engine.Frames(30);
  EXPECT_EQ(s.clock->GetFrame(), at + 30);
  // The plane and the enemy placed in the scene were brought to life.
  MyPlaneObject* plane = eng::FindObjectOfType<MyPlaneObject>();
  ASSERT_NE(plane, nullptr);
  EXPECT_TRUE(plane->IsSpawned());
  EXPECT_GE(s.Objects().enemyList.liveCount, 1);

  // The panel shows the live counts of this step.
  auto* info = eng::FindObjectOfType<BEPanel_Info>();
  ASSERT_NE(info, nullptr);
  s.engine.Frame();
  EXPECT_EQ(info->lb_frameCount->GetText(), "frame: " + std::to_string(s.clock->GetFrame()));
  EXPECT_EQ(info->lb_mousePos->GetText(), "pos: ");
  EXPECT_EQ(info->lb_bulletCount->GetText(), "bullet: " + std::to_string(s.Objects().GetTotalBulletCount()));
  EXPECT_EQ(info->lb_emitterCount->GetText(), "emitter: " + std::to_string(s.Objects().GetEmitterCount()));

  // Started: a second start changes nothing.
  s.test->StartTest(0);
  s.engine.Frame();
  EXPECT_GT(s.clock->GetFrame(), at + 30);

  s.test->StopTest();
  EXPECT_FALSE(s.test->IsStarted());
  EXPECT_FALSE(s.clock->IsCounting());
  EXPECT_EQ(s.clock->GetFrame(), 0);
  s.engine.Frames(2);
  EXPECT_EQ(s.Objects().GetTotalBulletCount(), 0);
  EXPECT_EQ(s.Objects().GetEmitterCount(), 0);
  EXPECT_EQ(s.Objects().enemyList.liveCount, 0);
  EXPECT_EQ(s.Objects().GetItemCount(), 0);
  EXPECT_EQ(s.clock->logicObjController.LiveTaskCount(), 0);

  // And it starts again, from another frame.
  s.test->StartTest(600);
  ASSERT_TRUE(s.engine.FramesUntil([&] { return s.test->IsStarted(); }, 60 * 30));
  EXPECT_GE(s.clock->GetFrame(), 600);
  EXPECT_LE(s.clock->GetFrame(), 601);
  StopStagePreview();
}

// The stage's emitters are moved to the start frame, not run from their
// first step: the waves that ended before it are gone at once.
TEST(StageTestScene, ALateStartSkipsTheWavesThatEndedBeforeIt) {
  const int fromStart = EmittersAfter(0, 10);
  const int late = EmittersAfter(3000, 10);
  EXPECT_GT(late, 0);
  EXPECT_LT(late, fromStart);
}

// Started just before the final boss's frame, the runner's boss task brings her.
TEST(StageTestScene, AStartBeforeTheBossFrameBringsTheBoss) {
  Scene s;
  ASSERT_TRUE(s.Build(7800));
  EXPECT_EQ(eng::FindObjectOfType<BossCommonBase>(), nullptr);
  EXPECT_TRUE(s.engine.FramesUntil([] { return eng::FindObjectOfType<BossCommonBase>() != nullptr; }, 60 * 10));
}

}  // namespace
}  // namespace qv
