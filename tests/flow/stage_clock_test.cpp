#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "menus/panel_virtual_button.h"
#include "menus/touch_controls_builder.h"
#include "presentation/fps_counter.h"
#include "presentation/panel_play.h"
#include "stage_test_support.h"
#include "stg/game_context_published.h"
#include "stg/logic_task.h"
#include "stg/sound_effects.h"

namespace qv {
namespace {

// Notes the stage frame it saw on each tick and queues a sound named after it.
class FrameProbe : public StageLogicTask {
 public:
  std::vector<std::int32_t> stageFrames;
  std::vector<std::int32_t> ownFrames;

 protected:
  void OnUpdate() override {
    const std::int32_t frame = GameContext::stageDirector->GetFrame();
    stageFrames.push_back(frame);
    ownFrames.push_back(GetFrame());
    SoundEffects::QueueSE("se_" + std::to_string(frame));
  }
};

class StageClockTest : public ::testing::Test {
 protected:
  StageRig rig;
};

TEST_F(StageClockTest, CountingFromSixHundredReachesSixHundredAndOneFirst) {
  rig.StartStage(1, 7, 600);
  auto probe = LogicTask::Create<FrameProbe>();
  probe->Start();
  probe->SetFrame(600);  // a stage-flow task started with the stage's start frame
  rig.engine.Frame();
  ASSERT_EQ(rig.stage->GetFrame(), 601);
  EXPECT_EQ(probe->stageFrames, (std::vector<std::int32_t>{601}));
  EXPECT_EQ(probe->ownFrames, (std::vector<std::int32_t>{601}));
  // The sound queued by the task played at the end of the same step.
  EXPECT_EQ(rig.sound->LastStageFrame(), 601);
  EXPECT_EQ(rig.sound->LastPlayedSE(), (std::vector<std::string>{"se_601"}));
  EXPECT_TRUE(rig.sound->QueuedSE().empty());
  rig.engine.Frames(2);
  EXPECT_EQ(probe->stageFrames, (std::vector<std::int32_t>{601, 602, 603}));
  EXPECT_EQ(probe->ownFrames, probe->stageFrames);
  probe->Stop();
}

// Their number depends on how long the loads take, so the play field and
// its tasks wait through them: a replay, which keeps no input for them,
// starts the next stage as its run did.
TEST_F(StageClockTest, UncountedStepsRunTheShakeDialogAndSoundButNotTheField) {
  auto* panel = eng::GameObject::Create("Panel_Play")->AddComponent<Panel_Play>();
  rig.StartStage(1, 7);
  rig.engine.Frames(10);
  ASSERT_EQ(rig.stage->GetFrame(), 10);
  rig.EndStage();
  auto probe = LogicTask::Create<FrameProbe>();
  probe->Start();
  const auto shakes = rig.stage->shakeController.StepCount();
  const auto dialogs = panel->DialogStepCount();
  SoundEffects::QueueSE("se_waiting");
  rig.engine.Frame();
  EXPECT_EQ(rig.sound->LastPlayedSE(), (std::vector<std::string>{"se_waiting"}));
  rig.engine.Frames(4);
  EXPECT_EQ(rig.stage->GetFrame(), 10);
  EXPECT_TRUE(probe->stageFrames.empty());
  EXPECT_EQ(rig.stage->shakeController.StepCount(), shakes + 5);
  EXPECT_EQ(panel->DialogStepCount(), dialogs + 5);

  // Stopped for good: nothing ticks any more.
  rig.stage->Stop();
  rig.engine.Frames(3);
  EXPECT_TRUE(probe->stageFrames.empty());
  EXPECT_EQ(rig.stage->shakeController.StepCount(), shakes + 5);
  probe->Stop();

  // Without a play panel or a sound manager those parts are skipped.
  eng::DestroyImmediate(panel->GetGameObject());
  eng::DestroyImmediate(rig.sound->GetGameObject());
  rig.NewPlayScene();
  rig.StartStage(2, 7);
  rig.engine.Frames(2);
  EXPECT_EQ(rig.stage->GetFrame(), 2);
}

TEST_F(StageClockTest, PauseStopsTheStepsAndResumeWithoutPauseChangesNothing) {
  rig.StartStage(1, 7);
  rig.time->Resume();
  EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(rig.time->IsPaused());

  rig.engine.Frames(3);
  rig.time->Pause();
  rig.time->Pause();
  EXPECT_TRUE(GameContext::isPaused);
  EXPECT_TRUE(rig.sound->IsBGMPaused());
  EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
  rig.engine.Frames(30);
  EXPECT_EQ(rig.stage->GetFrame(), 3);
  // Menus over the pause still get their per-frame input.
  VirtualButtonState::keyEsc = true;
  rig.engine.Frame();
  EXPECT_TRUE(MenuInput::cancel.hasButton);
  VirtualButtonState::keyEsc = false;

  rig.time->Resume();
  EXPECT_FALSE(GameContext::isPaused);
  EXPECT_FALSE(rig.sound->IsBGMPaused());
  rig.engine.Frames(2);
  EXPECT_EQ(rig.stage->GetFrame(), 5);
}

TEST_F(StageClockTest, SlowMotionRunsOnRealSecondsAndSurvivesAPause) {
  rig.StartStage(1, 7);
  // Asked for while paused: ignored.
  rig.time->Pause();
  rig.time->SlowMotion(0.5f, 5.0f);
  EXPECT_FALSE(rig.time->IsSlowMotion());
  rig.time->Resume();
  EXPECT_EQ(eng::Time::TimeScale(), 1.0f);

  rig.time->SlowMotion(0.5f, 5.0f);
  EXPECT_EQ(eng::Time::TimeScale(), 0.5f);
  rig.engine.Frames(60);  // one real second, half as many steps
  EXPECT_EQ(rig.stage->GetFrame(), 30);
  EXPECT_NEAR(rig.time->GetSlowMotionTimeLeft(), 4.0f, 1e-3f);

  // The slow-motion clock stands still while paused.
  rig.time->Pause();
  rig.engine.Frames(600);
  EXPECT_NEAR(rig.time->GetSlowMotionTimeLeft(), 4.0f, 1e-3f);
  rig.time->Resume();
  EXPECT_EQ(eng::Time::TimeScale(), 0.5f);
  EXPECT_EQ(rig.time->GetSlowMotionScale(), 0.5f);

  rig.engine.Frames(240);  // the remaining four real seconds
  EXPECT_FALSE(rig.time->IsSlowMotion());
  EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
  EXPECT_NEAR(rig.stage->GetFrame(), 30 + 120, 1);

  // A second request replaces the first; ending it while paused keeps the pause.
  rig.time->SlowMotion(0.5f, 5.0f);
  rig.time->SlowMotion(0.25f, 1.0f);
  EXPECT_EQ(eng::Time::TimeScale(), 0.25f);
  rig.time->Pause();
  rig.time->EndSlowMotion();
  EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
  rig.time->Resume();
  EXPECT_EQ(eng::Time::TimeScale(), 1.0f);

  rig.time->SlowMotion(0.5f, 5.0f);
  rig.time->Pause();
  rig.time->ResetAll();
  EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(rig.time->IsPaused());
  EXPECT_FALSE(rig.time->IsSlowMotion());
  EXPECT_FALSE(GameContext::isPaused);
}

TEST_F(StageClockTest, TouchControlsRunEveryFrameAndReleaseEverythingWhenDisabled) {
  Panel_VirtualButton* touch =
      BuildTouchControls(eng::GameObject::CreateWithTransform<eng::RectTransform>("TouchLayer"));
  EXPECT_FALSE(GameContext::touchControls) << "published only while shown";
  touch->Show();
  ASSERT_EQ(GameContext::touchControls.Get(), touch);
  rig.StartStage(1, 7);
  touch->btn_Z->SetToggle(true);
  touch->btn_Shift->SetToggle(true);
  VirtualButtonState::keyLeft = true;
  rig.engine.Frames(2);
  EXPECT_TRUE(VirtualButtonState::virtualKeyShoot);
  EXPECT_TRUE(GameInput::virtualKeyShoot.hasKey);
  EXPECT_TRUE(GameInput::keyShift.hasKey);
  EXPECT_TRUE(MenuInput::horizontal.hasButton);

  touch->GetGameObject()->SetActive(false);
  EXPECT_FALSE(VirtualButtonState::keyLeft);
  EXPECT_FALSE(VirtualButtonState::virtualKeyShoot);
  rig.engine.Frame();
  EXPECT_TRUE(GameInput::keyLeft.isUp);
  EXPECT_TRUE(GameInput::virtualKeyShoot.isUp);
  EXPECT_TRUE(MenuInput::horizontal.isUp);
  // A hidden panel writes nothing.
  rig.engine.Frame();
  EXPECT_FALSE(GameInput::keyShift.hasKey);
}

TEST_F(StageClockTest, FrameRateCounterReportsAfterEachInterval) {
  auto* fps = eng::GameObject::Create("FPS")->AddComponent<FPSCounter>();
  ASSERT_EQ(FPSCounter::Instance(), fps);
  rig.engine.Frames(29);
  EXPECT_EQ(fps->GetFps(), 0.0f);
  rig.engine.Frames(1);
  EXPECT_NEAR(fps->GetFps(), 60.0f, 0.01f);
  EXPECT_NEAR(fps->GetStepRate(), 60.0f, 2.1f);

  rig.time->SlowMotion(0.5f, 10.0f);
  rig.engine.Frames(60);
  EXPECT_NEAR(fps->GetFps(), 60.0f, 0.01f);
  EXPECT_NEAR(fps->GetStepRate(), 30.0f, 2.1f);
  rig.time->EndSlowMotion();

  eng::DestroyImmediate(fps->GetGameObject());
  EXPECT_EQ(FPSCounter::Instance(), nullptr);
}

}  // namespace
}  // namespace qv
