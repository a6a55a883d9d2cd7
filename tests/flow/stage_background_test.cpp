// The stage's background scene in whole runs booted from the title: loaded
// beside the play scene for the stage, gone with the stage's end, a restart
// and the return to the title, and a name that does not load skipped.

#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "presentation/background_scene.h"
#include "presentation/bg_ctrl_base.h"
#include "presentation/hud_links.h"
#include "stg/game_context_published.h"
#include "stg/my_plane_object.h"
#include "whole_run_support.h"

namespace qv {
namespace {

constexpr int kLongWait = 60 * 20;

int ScenesNamed(const std::string& name) {
  int n = 0;
  for (int i = 0; i < eng::SceneManager::SceneCount(); ++i)
    if (eng::Scene* s = eng::SceneManager::GetSceneAt(i); s && s->GetName() == name) ++n;
  return n;
}

std::string ActiveScene() {
  eng::Scene* s = eng::SceneManager::GetActiveScene();
  return s ? s->GetName() : std::string();
}

// Stage 1 plays over its own scene: loaded once, behind the field, with the
// play scene still the one new objects go to.
void ExpectStageOneOverItsBackground() {
  EXPECT_EQ(ScenesNamed("BG_St01"), 1);
  EXPECT_EQ(ActiveScene(), BootScenes::kGame);
  BackgroundManager* manager = BackgroundManager::GetInstance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetLoadedSceneName(), std::optional<std::string>("BG_St01"));
  ASSERT_NE(GameContext::player.Get(), nullptr);
  EXPECT_EQ(GameContext::player->GetGameObject()->GetScene()->GetName(), BootScenes::kGame);
  eng::GameObject* probe = eng::GameObject::Create("probe");
  EXPECT_EQ(probe->GetScene()->GetName(), BootScenes::kGame);
  eng::Destroy(probe);
  // Its camera draws into the texture behind the field, and the stage start
  // set its flight going.
  BackgroundRenderer* renderer = BackgroundRenderer::GetInstance();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->GetTexture(), nullptr);
  auto* camera = eng::FindObjectOfType<BackgroundCamera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->GetGameObject()->GetScene()->GetName(), "BG_St01");
  EXPECT_EQ(camera->GetCamera()->GetTargetTexture(), renderer->GetTexture());
  auto* flight = eng::FindObjectOfType<BgCameraMoveController>();
  ASSERT_NE(flight, nullptr);
  EXPECT_TRUE(flight->startMove);
}

TEST(StageBackgroundRun, LoadedForTheStageAndGoneWithItsEndARestartAndTheTitle) {
  WholeRunRig rig("background", {{1, "[]", 60, "", "BG_St01"}, {2, "[]", 0, "", "BG_NoSuchScene"}});
  ASSERT_TRUE(rig.booted);
  auto& engine = *rig.engine;
  GameContext::startStage = 1;
  rig.Manager().StartGame();
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.Playing(1) && GameContext::player.Get(); }, kLongWait));
  ASSERT_NO_FATAL_FAILURE(ExpectStageOneOverItsBackground());

  // A restart passes through the empty scene, which leaves no background.
  HudLinks::restartGame.Invoke();
  ASSERT_TRUE(engine.FramesUntil([] { return ActiveScene() == BootScenes::kEmpty; }, kLongWait));
  EXPECT_EQ(ScenesNamed("BG_St01"), 0);
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.Playing(1) && GameContext::player.Get(); }, kLongWait));
  ASSERT_NO_FATAL_FAILURE(ExpectStageOneOverItsBackground());

  // The clear unloads it before the next stage loads; stage 2's name is no
  // scene: one line, and the stage plays on without a background.
  eng::LogCapture log;
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.Controller()->GetState() == GameControllerState::WillLoadNextStage; },
                                 kLongWait));
  ASSERT_TRUE(engine.FramesUntil([] { return ScenesNamed("BG_St01") == 0; }, kLongWait));
  EXPECT_EQ(rig.Controller()->GetStageId(), 1);
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.Playing(2); }, kLongWait));
  EXPECT_EQ(GameContext::backgroundScript.Get(), nullptr);
  EXPECT_FALSE(BackgroundManager::GetInstance()->GetLoadedSceneName().has_value());
  engine.Frames(30);
  EXPECT_TRUE(rig.Playing(2));
  EXPECT_EQ(GameContext::stageDirector->GetFrame(), 30);
  int lines = 0;
  for (const std::string& line : log.Lines()) lines += line.find("BG_NoSuchScene") != std::string::npos;
  EXPECT_EQ(lines, 1);

  // Back to the title and into stage 1 again; the title takes its scene away.
  HudLinks::returnToTitle.Invoke();
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.AtTitle(); }, kLongWait));
  GameContext::startStage = 1;
  rig.Manager().StartGame();
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.Playing(1) && GameContext::player.Get(); }, kLongWait));
  ASSERT_NO_FATAL_FAILURE(ExpectStageOneOverItsBackground());
  HudLinks::returnToTitle.Invoke();
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.AtTitle(); }, kLongWait));
  EXPECT_EQ(ScenesNamed("BG_St01"), 0);
  EXPECT_EQ(GameContext::backgroundScript.Get(), nullptr);
  EXPECT_EQ(ActiveScene(), BootScenes::kMain);
  rig.RemoveData();
}

}  // namespace
}  // namespace qv
