#include "presentation/background_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/game_settings.h"
#include "effects/shake_controller.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/scene.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "presentation/background_masks.h"
#include "stg/game_context_published.h"
#include "tests/engine/gl_test_support.h"
#include "tests/presentation/background_rig.h"

namespace qv {
namespace {

struct LogLines {
  LogLines() {
    id = eng::Log::AddListener([this](eng::LogLevel, const std::string& s) { lines.push_back(s); });
  }
  ~LogLines() { eng::Log::RemoveListener(id); }
  int Containing(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
  int id = 0;
};

TEST(BackgroundRenderer, TextureSizeRoundsHalvesToEven) {
  struct Row {
    float v;
    int expected;
  } rows[] = {{540.5f, 540}, {541.5f, 542}, {540.25f, 540}, {540.75f, 541}, {0.5f, 0}, {1.5f, 2}, {1260.0f, 1260}};
  for (const Row& r : rows) EXPECT_EQ(BackgroundRenderer::RoundHalfEven(r.v), r.expected) << r.v;

  struct Area {
    float w, h;
    int ew, eh;
  } areas[] = {{540.5f, 100.5f, 540, 100}, {341.5f, 201.5f, 342, 202}};
  for (const Area& a : areas) {
    eng::EngineTestScope engine;
    BackgroundRig rig(a.w, a.h);
    engine.Frame();  // the renderer's first frame makes the texture
    ASSERT_NE(rig.renderer->GetTexture(), nullptr);
    EXPECT_EQ(rig.renderer->GetTexture()->Width(), a.ew) << a.w;
    EXPECT_EQ(rig.renderer->GetTexture()->Height(), a.eh) << a.h;
    EXPECT_EQ(rig.renderer->GetTexture()->Name(), "BackgroundRT");
    EXPECT_EQ(rig.renderer->GetTexture()->DepthBits(), 24);
  }
}

TEST(BackgroundRenderer, TextureIsMadeOnceAndNeverResizedWhileThePlaySceneLives) {
  eng::EngineTestScope engine;
  BackgroundRig rig(300.0f, 350.0f);
  engine.Frame();
  const auto first = rig.renderer->GetTexture();
  ASSERT_NE(first, nullptr);
  eng::Renderer::Instance().SetScreenSize(1080, 1920);
  rig.markGo->GetTransform()->SetLocalScale({2, 2, 1});
  engine.Frames(3);
  rig.renderer->CreateTexture();
  EXPECT_EQ(rig.renderer->GetTexture(), first);
  EXPECT_EQ(first->Width(), 300);
  EXPECT_EQ(first->Height(), 350);
}

TEST(BackgroundRenderer, TheTextureFollowsTheRenderSizeTheSettingsApplied) {
  eng::EngineTestScope engine;
  BackgroundRig rig(300.0f, 350.0f);
  GameSettings::windowSize = {540, 960};
  GameSettings::renderSizePercent = 50;
  GameSettings::ApplyRenderScale();  // the frame is drawn at 270 x 480
  engine.Frame();
  ASSERT_NE(rig.renderer->GetTexture(), nullptr);
  EXPECT_EQ(rig.renderer->GetTexture()->Width(), 150);
  EXPECT_EQ(rig.renderer->GetTexture()->Height(), 175);
  GameSettings::ResetForTesting();
}

TEST(BackgroundRenderer, PublishesTheGlobalsAndPutsThemBackWhenDestroyed) {
  eng::EngineTestScope engine;
  BackgroundRig rig(200.0f, 200.0f);
  eng::GameObject* clear = eng::GameObject::Create("clear");
  auto* clearCam = clear->AddComponent<eng::Camera>();
  rig.renderer->clearCamera = clearCam;
  engine.Frame();
  const auto tex = rig.renderer->GetTexture();
  ASSERT_NE(tex, nullptr);
  EXPECT_TRUE(eng::ShaderGlobals::IsKeywordEnabled(BackgroundRenderer::kKeyword));
  EXPECT_EQ(eng::ShaderGlobals::GetGlobalTexture(BackgroundRenderer::kGlobalTexture), tex);
  const eng::Mat4 m = eng::ShaderGlobals::GetGlobalMatrix(BackgroundRenderer::kGlobalMatrix);
  const eng::Vec4 local = m * eng::Vec4(3, 4, 0, 1);  // the renderer's own position maps to its origin
  EXPECT_NEAR(local.x, 0.0f, 1e-5f);
  EXPECT_NEAR(local.y, 0.0f, 1e-5f);
  EXPECT_EQ(clearCam->GetTargetTexture(), tex);
  EXPECT_EQ(rig.renderer->GetComponent<eng::MeshRenderer>()->GetSharedMaterial()->MainTexture(), tex);

  eng::DestroyImmediate(rig.renderer->GetGameObject());
  EXPECT_EQ(BackgroundRenderer::GetInstance(), nullptr);
  EXPECT_FALSE(eng::ShaderGlobals::IsKeywordEnabled(BackgroundRenderer::kKeyword));
  EXPECT_EQ(eng::ShaderGlobals::GetGlobalTexture(BackgroundRenderer::kGlobalTexture), nullptr);
  EXPECT_EQ(eng::ShaderGlobals::GetGlobalMatrix(BackgroundRenderer::kGlobalMatrix), eng::Mat4(1.0f));
  EXPECT_EQ(clearCam->GetTargetTexture(), nullptr);
}

TEST(BackgroundRenderer, WithoutAMarkerItLogsOnceAndMakesNoTexture) {
  eng::EngineTestScope engine;
  eng::ShaderGlobals::Reset();
  LogLines log;
  eng::GameObject* bg = eng::GameObject::Create("bg");
  bg->AddComponent<eng::MeshRenderer>();
  auto* r = bg->AddComponent<BackgroundRenderer>();
  engine.Frames(3);
  EXPECT_EQ(r->GetTexture(), nullptr);
  EXPECT_EQ(log.Containing("BackgroundRenderer"), 1);
  EXPECT_FALSE(eng::ShaderGlobals::IsKeywordEnabled(BackgroundRenderer::kKeyword));
}

TEST(BackgroundRenderer, FollowsTheShakeOfItsParent) {
  eng::EngineTestScope engine;
  BackgroundRig rig(200.0f, 200.0f);
  eng::DestroyImmediate(rig.renderer->GetGameObject());
  eng::GameObject* shaken = eng::GameObject::Create("shaken");
  auto* shake = shaken->AddComponent<ShakeObject>();
  eng::GameObject* bg = eng::GameObject::Create("bg");
  bg->GetTransform()->SetParent(shaken->GetTransform(), false);
  bg->AddComponent<eng::MeshRenderer>();
  bg->AddComponent<BackgroundRenderer>();
  engine.Frame();
  shake->BeginShake();
  shake->ApplyOffset({2.0f, -1.0f});
  const eng::Vec4 origin =
      eng::ShaderGlobals::GetGlobalMatrix(BackgroundRenderer::kGlobalMatrix) * eng::Vec4(2, -1, 0, 1);
  EXPECT_NEAR(origin.x, 0.0f, 1e-5f);
  EXPECT_NEAR(origin.y, 0.0f, 1e-5f);
  shake->EndShake();
  EXPECT_EQ(eng::ShaderGlobals::GetGlobalMatrix(BackgroundRenderer::kGlobalMatrix), eng::Mat4(1.0f));
}

// Fitting the camera to a frame half the area's size and off centre: the
// marked area ends up exactly on the frame.
TEST(CameraParamsConfigCtrl, FitsTheMarkedAreaOntoTheHudFrameAndRefusesAnEmptyFrame) {
  eng::EngineTestScope engine;
  BackgroundRig rig(600.0f, 700.0f);
  EXPECT_FLOAT_EQ(CameraParamsConfigCtrl::PixelsToWorld(10.0f, *rig.camera), 10.0f);
  const eng::Rect before = CameraParamsConfigCtrl::GetWorldPlayAreaRect(*rig.camera);
  EXPECT_NEAR(before.width, 600.0f, 1e-3f);
  EXPECT_NEAR(before.height, 700.0f, 1e-3f);

  const eng::Rect hud{100.0f, 200.0f, 300.0f, 350.0f};
  ASSERT_TRUE(CameraParamsConfigCtrl::ApplyToRect(*rig.camera, hud));
  EXPECT_FLOAT_EQ(rig.camera->GetOrthographicSize(), 960.0f);
  const eng::Rect after = CameraParamsConfigCtrl::GetWorldPlayAreaRect(*rig.camera);
  EXPECT_NEAR(after.x, hud.x, 1e-2f);
  EXPECT_NEAR(after.y, hud.y, 1e-2f);
  EXPECT_NEAR(after.width, hud.width, 1e-2f);
  EXPECT_NEAR(after.height, hud.height, 1e-2f);

  LogLines log;
  const eng::Vec3 at = rig.camera->GetTransform()->GetPosition();
  EXPECT_FALSE(CameraParamsConfigCtrl::ApplyToRect(*rig.camera, eng::Rect{}));
  EXPECT_EQ(log.Containing("CameraParamsConfigCtrl"), 1);
  EXPECT_EQ(rig.camera->GetTransform()->GetPosition(), at);
  EXPECT_FLOAT_EQ(rig.camera->GetOrthographicSize(), 960.0f);
}

TEST(BackgroundManager, UnloadWithNothingLoadedRunsAtOnceAndAMissingSceneIsSkippedWithOneLine) {
  eng::EngineTestScope engine;
  auto* manager = eng::GameObject::Create("m")->AddComponent<BackgroundManager>();
  EXPECT_EQ(BackgroundManager::GetInstance(), manager);
  int unloaded = 0;
  manager->UnloadBackgroundScene([&] { ++unloaded; });
  EXPECT_EQ(unloaded, 1);

  LogLines log;
  int loaded = 0;
  manager->LoadBackgroundScene("BG_NoSuchScene", [&] { ++loaded; });
  engine.Frames(3);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(manager->IsIdle());
  EXPECT_FALSE(manager->GetLoadedSceneName().has_value());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.Containing("BG_NoSuchScene"), 1);
}

TEST(BackgroundManager, LoadsOneSceneBesideTheActiveOneAndIgnoresRequestsWhileBusy) {
  eng::EngineTestScope engine;
  eng::SceneManager::RegisterBuilder("Play", [](eng::Scene&) {});
  eng::SceneManager::LoadScene("Play", eng::LoadSceneMode::Single);
  engine.Frame();
  int built = 0;
  eng::SceneManager::RegisterBuilder("BG_TestA", [&](eng::Scene&) {
    ++built;
    eng::GameObject::Create("scenery");
  });
  eng::SceneManager::RegisterBuilder("BG_TestB", [&](eng::Scene&) { built += 100; });
  auto* manager = eng::GameObject::Create("m")->AddComponent<BackgroundManager>();
  int done = 0, dropped = 0;
  manager->LoadBackgroundScene("BG_TestA", [&] { ++done; });
  EXPECT_FALSE(manager->IsIdle());
  manager->LoadBackgroundScene("BG_TestB", [&] { ++dropped; });
  manager->UnloadBackgroundScene([&] { ++dropped; });
  ASSERT_TRUE(engine.FramesUntil([&] { return done == 1; }, 10));
  EXPECT_EQ(built, 1);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(manager->GetLoadedSceneName(), std::optional<std::string>("BG_TestA"));
  ASSERT_NE(eng::SceneManager::GetSceneByName("BG_TestA"), nullptr);
  // Objects made from here on belong to the play scene, not the background.
  ASSERT_NE(eng::SceneManager::GetActiveScene(), nullptr);
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->GetName(), "Play");

  manager->UnloadBackgroundScene([&] { ++done; });
  ASSERT_TRUE(engine.FramesUntil([&] { return done == 2; }, 10));
  EXPECT_EQ(eng::SceneManager::GetSceneByName("BG_TestA"), nullptr);
  EXPECT_FALSE(manager->GetLoadedSceneName().has_value());
}

TEST(BackgroundCamera, AutoAttachesIntoTheTextureManualWaitsAndDetachClearsTheTarget) {
  eng::EngineTestScope engine;
  BackgroundRig rig(200.0f, 200.0f);
  engine.Frame();
  ASSERT_NE(rig.renderer->GetTexture(), nullptr);
  eng::GameObject* a = eng::GameObject::Create("auto");
  auto* autoCam = a->AddComponent<eng::Camera>();
  a->AddComponent<BackgroundCamera>();
  eng::GameObject* m = eng::GameObject::Create("manual");
  auto* manualCam = m->AddComponent<eng::Camera>();
  auto* manual = m->AddComponent<BackgroundCamera>();
  manual->ctrlType = BackgroundCamera::CtrlType::Manual;
  manualCam->SetEnabled(false);
  engine.Frame();
  EXPECT_EQ(autoCam->GetTargetTexture(), rig.renderer->GetTexture());
  EXPECT_FALSE(manualCam->IsEnabled());
  EXPECT_EQ(manualCam->GetTargetTexture(), nullptr);
  manual->Attach();
  EXPECT_TRUE(manualCam->IsEnabled());
  EXPECT_EQ(manualCam->GetTargetTexture(), rig.renderer->GetTexture());
  manual->Detach();
  EXPECT_FALSE(manualCam->IsEnabled());
  EXPECT_EQ(manualCam->GetTargetTexture(), nullptr);
}

TEST(BgCameraMoveController, LoopsBackByTheLoopLength) {
  EXPECT_NEAR(BgCameraMoveController::NextZ(99.9f, 0.7f, 0.0f, 100.0f), 0.6f, 1e-4f);
  EXPECT_NEAR(BgCameraMoveController::NextZ(10.0f, 0.7f, 0.0f, 100.0f), 10.7f, 1e-5f);
  EXPECT_NEAR(BgCameraMoveController::NextZ(47.95f, 0.1f, 20.0f, 48.0f), 20.05f, 1e-4f);

  eng::EngineTestScope engine;
  eng::GameObject* go = eng::GameObject::Create("rig");
  go->GetTransform()->SetPosition({1, 2, 50});
  auto* move = go->AddComponent<BgCameraMoveController>();
  move->moveSpeed = 0.5f;
  move->loopPosStart = 5.0f;
  move->loopPosEnd = 8.0f;
  engine.Frame();
  EXPECT_EQ(go->GetTransform()->GetPosition(), eng::Vec3(1, 2, 5));  // placed at the loop start, moving only once asked
  move->startMove = true;
  engine.Frames(7);  // 5 + 3.5 wraps to 5.5
  EXPECT_NEAR(go->GetTransform()->GetLocalPosition().z, 5.5f, 1e-4f);
}

}  // namespace
}  // namespace qv
