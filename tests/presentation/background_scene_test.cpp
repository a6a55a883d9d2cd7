/*
 * Builds small play scenes and checks how a stage's background gets into the play picture. The
 * area marker sets the size of one texture, background cameras draw into it, and the background
 * renderer shows it and publishes it to the shaders. A manager loads the stage's scene beside the
 * active one; the stage's script publishes itself through GameContext, is started with
 * StartBackground() and then moves on by steps, made by hand where frame numbers matter. The last
 * test draws stage one in two ways with OpenGL and compares the pixels.
 */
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
#include "presentation/bg_ctrl_stages.h"
#include "stg/game_context.h"
#include "tests/engine/gl_test_support.h"

namespace qv {
namespace {

// Collects the log lines written during its lifetime, so a test can check that a message comes
// once and not on every frame. The listener holds a pointer to this object, so the destructor must
// remove it before the list goes away.
struct LogLines {
  LogLines() {
    id = eng::Log::AddListener([this](eng::LogLevel, const std::string& s) { lines.push_back(s); });
  }
  ~LogLines() { eng::Log::RemoveListener(id); }
  // Counts lines, not matches: a line that holds the text twice counts once.
  int Containing(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
  int id = 0;
};

// The quad is centred on its origin, so it is twice the given half sizes wide and high. The
// vertices are written directly, which is why the bounds are worked out at the end.
std::shared_ptr<eng::Mesh> Quad(float halfW, float halfH) {
  auto m = std::make_shared<eng::Mesh>("quad");
  m->vertices = {{-halfW, -halfH, 0}, {halfW, -halfH, 0}, {halfW, halfH, 0}, {-halfW, halfH, 0}};
  m->triangles = {0, 1, 2, 0, 2, 3};
  m->RecalculateBounds();
  return m;
}

// A 540 x 960 screen whose main camera shows one unit per pixel, an area
// marker of the given size in units (= pixels) and the background renderer.
struct BackgroundRig {
  explicit BackgroundRig(float areaW, float areaH) {
    // Shader globals are static, so a texture or keyword from an earlier test is dropped before
    // the renderer is made.
    eng::ShaderGlobals::Reset();
    eng::Renderer::Instance().SetScreenSize(540, 960);
    eng::GameObject* cam = eng::GameObject::Create("main");
    cam->GetTransform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<eng::Camera>();
    camera->SetMain(true);
    camera->SetOrthographic(true);
    // The orthographic size is half the height in view: 480 units for half of 960 pixels, hence
    // one unit per pixel.
    camera->SetOrthographicSize(480.0f);
    markGo = eng::GameObject::Create("mark");
    markGo->AddComponent<eng::MeshFilter>()->SetMesh(Quad(areaW / 2, areaH / 2));
    markGo->AddComponent<eng::MeshRenderer>();
    mark = markGo->AddComponent<ScreenAreaMark>();
    eng::GameObject* bg = eng::GameObject::Create("bg");
    // Off the origin on purpose, so that a published matrix that ignores the position cannot pass
    // for the right one.
    bg->GetTransform()->SetPosition({3, 4, 0});
    bg->AddComponent<eng::MeshFilter>()->SetMesh(Quad(10, 10));
    bg->AddComponent<eng::MeshRenderer>();
    renderer = bg->AddComponent<BackgroundRenderer>();
  }
  eng::Camera* camera = nullptr;
  eng::GameObject* markGo = nullptr;
  ScreenAreaMark* mark = nullptr;
  BackgroundRenderer* renderer = nullptr;
};

// Checks the rounding by itself and then through the size of a real texture. Halves go to the even
// neighbour: 540.5 gives 540 but 541.5 gives 542, where plain rounding up would give 541 for the
// first. Other fractions go to the nearest whole number.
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
    // A new engine and rig for each area, because a renderer keeps the first texture it made.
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

// Cameras and materials hold on to this texture, so it has to stay the same object. The screen and
// the marker are both doubled after the first frame, and even a direct call of CreateTexture()
// must keep the 300 x 350 one.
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
  // Must come before the first frame, since the size is fixed when the texture is made. At 50
  // percent the 300 x 350 area becomes 150 x 175.
  GameSettings::ApplyRenderScale();  // the frame is drawn at 270 x 480
  engine.Frame();
  ASSERT_NE(rig.renderer->GetTexture(), nullptr);
  EXPECT_EQ(rig.renderer->GetTexture()->Width(), 150);
  EXPECT_EQ(rig.renderer->GetTexture()->Height(), 175);
  // The settings are static; without this the tests that follow would draw at half size.
  GameSettings::ResetForTesting();
}

// What the renderer hands out while it lives (keyword, global texture, matrix, the clearing
// camera's target) must be taken back when it is destroyed, or shaders and cameras would go on
// using the texture of a scene that has ended.
TEST(BackgroundRenderer, PublishesTheGlobalsAndPutsThemBackWhenDestroyed) {
  eng::EngineTestScope engine;
  BackgroundRig rig(200.0f, 200.0f);
  eng::GameObject* clear = eng::GameObject::Create("clear");
  auto* clearCam = clear->AddComponent<eng::Camera>();
  // Set before the first frame, so the camera receives the texture as soon as it is made.
  rig.renderer->clearCamera = clearCam;
  engine.Frame();
  const auto tex = rig.renderer->GetTexture();
  ASSERT_NE(tex, nullptr);
  EXPECT_TRUE(eng::ShaderGlobals::IsKeywordEnabled(BackgroundRenderer::kKeyword));
  EXPECT_EQ(eng::ShaderGlobals::GetGlobalTexture(BackgroundRenderer::kGlobalTexture), tex);
  // The matrix leads from world space to the renderer's own space, so the renderer's place at (3,
  // 4, 0) must come out as zero.
  const eng::Mat4 m = eng::ShaderGlobals::GetGlobalMatrix(BackgroundRenderer::kGlobalMatrix);
  const eng::Vec4 local = m * eng::Vec4(3, 4, 0, 1);  // the renderer's own position maps to its origin
  EXPECT_NEAR(local.x, 0.0f, 1e-5f);
  EXPECT_NEAR(local.y, 0.0f, 1e-5f);
  EXPECT_EQ(clearCam->GetTargetTexture(), tex);
  EXPECT_EQ(rig.renderer->GetComponent<eng::MeshRenderer>()->GetSharedMaterial()->MainTexture(), tex);

  // The test still holds the texture through tex, so the empty globals below are the renderer's
  // doing and not the result of the texture being freed.
  eng::DestroyImmediate(rig.renderer->GetGameObject());
  EXPECT_EQ(BackgroundRenderer::GetInstance(), nullptr);
  EXPECT_FALSE(eng::ShaderGlobals::IsKeywordEnabled(BackgroundRenderer::kKeyword));
  EXPECT_EQ(eng::ShaderGlobals::GetGlobalTexture(BackgroundRenderer::kGlobalTexture), nullptr);
  EXPECT_EQ(eng::ShaderGlobals::GetGlobalMatrix(BackgroundRenderer::kGlobalMatrix), eng::Mat4(1.0f));
  EXPECT_EQ(clearCam->GetTargetTexture(), nullptr);
}

// No marker means no size for the texture. The renderer lives through three frames in that state
// with one log line in all, and it leaves the keyword off so that shaders don't expect a texture.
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
  // The rig's own renderer goes first, so that the one under the shaken parent is the one that
  // publishes the globals.
  eng::DestroyImmediate(rig.renderer->GetGameObject());
  eng::GameObject* shaken = eng::GameObject::Create("shaken");
  auto* shake = shaken->AddComponent<ShakeObject>();
  eng::GameObject* bg = eng::GameObject::Create("bg");
  bg->GetTransform()->SetParent(shaken->GetTransform(), false);
  bg->AddComponent<eng::MeshRenderer>();
  bg->AddComponent<BackgroundRenderer>();
  engine.Frame();
  shake->BeginShake();
  // No frame runs between the offset and the check, so the matrix has to follow the shake at once.
  // With the parent moved to (2, -1), that point must map to the origin.
  shake->ApplyOffset({2.0f, -1.0f});
  const eng::Vec4 origin =
      eng::ShaderGlobals::GetGlobalMatrix(BackgroundRenderer::kGlobalMatrix) * eng::Vec4(2, -1, 0, 1);
  EXPECT_NEAR(origin.x, 0.0f, 1e-5f);
  EXPECT_NEAR(origin.y, 0.0f, 1e-5f);
  shake->EndShake();
  // The object is back at the origin with no rotation or scale, where the matrix is the identity.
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

  // Half the area's 600 x 700 in both directions. Showing the area at half size takes twice the
  // view, so the orthographic size goes from 480 to 960, and the camera also moves to bring the
  // area onto the frame's corner.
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
  // A frame without width or height gives no usable scale. The call returns false and logs one
  // line, and the camera keeps its place and size.
  EXPECT_FALSE(CameraParamsConfigCtrl::ApplyToRect(*rig.camera, eng::Rect{}));
  EXPECT_EQ(log.Containing("CameraParamsConfigCtrl"), 1);
  EXPECT_EQ(rig.camera->GetTransform()->GetPosition(), at);
  EXPECT_FLOAT_EQ(rig.camera->GetOrthographicSize(), 960.0f);
}

// Callers continue in the callback, so it must run even when there is nothing to do: at once for
// an unload with nothing loaded, and within a few frames for a scene that does not exist. The
// manager is idle again afterwards and names no loaded scene.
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
  // Counts every line logged, so a second message about the same failure from elsewhere would fail
  // the test too.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.Containing("BG_NoSuchScene"), 1);
}

TEST(BackgroundManager, LoadsOneSceneBesideTheActiveOneAndIgnoresRequestsWhileBusy) {
  eng::EngineTestScope engine;
  eng::SceneManager::RegisterBuilder("Play", [](eng::Scene&) {});
  // The play scene is loaded first and becomes the active one, which the background must not
  // replace later.
  eng::SceneManager::LoadScene("Play", eng::LoadSceneMode::Single);
  engine.Frame();
  int built = 0;
  eng::SceneManager::RegisterBuilder("BG_TestA", [&](eng::Scene&) {
    ++built;
    eng::GameObject::Create("scenery");
  });
  // Adding 100 makes a stray build of this scene stand out: built would then be at least 100
  // instead of 1.
  eng::SceneManager::RegisterBuilder("BG_TestB", [&](eng::Scene&) { built += 100; });
  auto* manager = eng::GameObject::Create("m")->AddComponent<BackgroundManager>();
  int done = 0, dropped = 0;
  manager->LoadBackgroundScene("BG_TestA", [&] { ++done; });
  EXPECT_FALSE(manager->IsIdle());
  // Requests made while a load is under way are dropped, not queued, and their callbacks never
  // run. Code that needs the second scene has to wait until the manager is idle.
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

  // The same counter goes on to 2, so the wait below ends with this unload and not with the
  // earlier load.
  manager->UnloadBackgroundScene([&] { ++done; });
  ASSERT_TRUE(engine.FramesUntil([&] { return done == 2; }, 10));
  EXPECT_EQ(eng::SceneManager::GetSceneByName("BG_TestA"), nullptr);
  EXPECT_FALSE(manager->GetLoadedSceneName().has_value());
}

TEST(BackgroundCamera, AutoAttachesIntoTheTextureManualWaitsAndDetachClearsTheTarget) {
  eng::EngineTestScope engine;
  BackgroundRig rig(200.0f, 200.0f);
  // The texture has to exist before the cameras are added, since attaching means drawing into it.
  engine.Frame();
  ASSERT_NE(rig.renderer->GetTexture(), nullptr);
  eng::GameObject* a = eng::GameObject::Create("auto");
  auto* autoCam = a->AddComponent<eng::Camera>();
  a->AddComponent<BackgroundCamera>();
  eng::GameObject* m = eng::GameObject::Create("manual");
  auto* manualCam = m->AddComponent<eng::Camera>();
  auto* manual = m->AddComponent<BackgroundCamera>();
  // The type is set before the camera's first frame, which is when an automatic one attaches
  // itself. The first camera leaves the type alone and so shows that automatic is the default.
  manual->ctrlType = BackgroundCamera::CtrlType::Manual;
  manualCam->SetEnabled(false);
  engine.Frame();
  EXPECT_EQ(autoCam->GetTargetTexture(), rig.renderer->GetTexture());
  EXPECT_FALSE(manualCam->IsEnabled());
  EXPECT_EQ(manualCam->GetTargetTexture(), nullptr);
  manual->Attach();
  EXPECT_TRUE(manualCam->IsEnabled());
  EXPECT_EQ(manualCam->GetTargetTexture(), rig.renderer->GetTexture());
  // Detaching also switches the camera off. A camera left on without a target would draw to the
  // screen instead of into the texture.
  manual->Detach();
  EXPECT_FALSE(manualCam->IsEnabled());
  EXPECT_EQ(manualCam->GetTargetTexture(), nullptr);
}

// Passing the end takes off the length of the loop and does not jump to its start, so the part
// that went too far is kept and the flight stays even. 99.9 + 0.7 = 100.6 becomes 0.6; in a loop
// from 20 to 48, 47.95 + 0.1 = 48.05 loses 28 and becomes 20.05.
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
  // The speed is counted per frame: seven frames of 0.5 lead from 5 to 8.5, and the loop's length
  // of 3 brings that back to 5.5.
  engine.Frames(7);  // 5 + 3.5 wraps to 5.5
  EXPECT_NEAR(go->GetTransform()->GetLocalPosition().z, 5.5f, 1e-4f);
}

// ---- stage scripts ----

BackgroundCamera* ManualCamera(const char* name) {
  // Makes a camera that stays dark until a stage script calls for it. Both settings are needed:
  // the manual type stops it from attaching by itself, and the disabled camera draws nothing until
  // then.
  eng::GameObject* go = eng::GameObject::Create(name);
  auto* cam = go->AddComponent<eng::Camera>();
  auto* bc = go->AddComponent<BackgroundCamera>();
  bc->ctrlType = BackgroundCamera::CtrlType::Manual;
  cam->SetEnabled(false);
  return bc;
}

// The switch belongs to the moment frame 1800 is reached. A stage started at 2000 has that moment
// behind it and stays with the first camera, although its counter is larger; a test for "1800 or
// later" in the script would break this.
TEST(BgCtrl_St04, SwitchesCamerasOnItsFrameUnlessTheStageStartedPastIt) {
  for (int start : {0, 2000}) {
    eng::EngineTestScope engine;
    auto* script = eng::GameObject::Create("st04")->AddComponent<BgCtrl_St04>();
    EXPECT_EQ(GameContext::backgroundScript.Get(), script);
    script->bgCamera1 = ManualCamera("cam1");
    script->bgCamera2 = ManualCamera("cam2");
    script->pos2AtFrame = 1800;
    script->maskFadeInAtFrame = 1500;
    script->maskFadeOutAtFrame = 1810;
    script->p2AtFrame = 3000;
    script->StartBackground(start);
    EXPECT_TRUE(script->bgCamera1->IsAttached());
    // From 0 this makes 1799 steps, which leaves the counter one short of the switch. From 2000 it
    // makes none, so the single step below leads to 2001.
    for (int n = start + 1; n < 1800; ++n) script->Step();
    EXPECT_EQ(script->GetCameraPhase(), BgCtrl_St04::CameraPhase::Pos1) << start;
    script->Step();  // step 1800 (or 2001)
    if (start == 0) {
      EXPECT_EQ(script->GetCameraPhase(), BgCtrl_St04::CameraPhase::Pos2);
      EXPECT_FALSE(script->bgCamera1->IsAttached());
      EXPECT_TRUE(script->bgCamera2->IsAttached());
    } else {
      EXPECT_EQ(script->Counter(), 2001);
      EXPECT_EQ(script->GetCameraPhase(), BgCtrl_St04::CameraPhase::Pos1);
      EXPECT_TRUE(script->bgCamera1->IsAttached());
      EXPECT_FALSE(script->bgCamera2->IsAttached());
    }
    // Destroying the script withdraws it from GameContext, so the next round starts without one.
    eng::DestroyImmediate(script->GetGameObject());
    EXPECT_EQ(GameContext::backgroundScript.Get(), nullptr);
  }
}

TEST(BgCtrl_St04, TheGroundTurnsInThePositionTwoPhaseAndTheMaskFollowsItsFrames) {
  eng::EngineTestScope engine;
  eng::GameObject* maskGo = eng::GameObject::Create("mask");
  maskGo->AddComponent<eng::SpriteRenderer>();
  auto* mask = maskGo->AddComponent<BackgroundMask>();
  mask->SetAlpha(0.0f);
  eng::GameObject* ground = eng::GameObject::Create("ground");
  auto* groundRenderer = ground->AddComponent<eng::MeshRenderer>();
  auto* script = eng::GameObject::Create("st04")->AddComponent<BgCtrl_St04>();
  script->ground = groundRenderer;
  script->groundRotateSpeed_P1 = 60.0f;  // one degree a step
  // The frames are packed close together so that each of the first steps has one event, and the
  // next phase at 100 stays out of reach.
  script->maskFadeInAtFrame = 2;
  script->pos2AtFrame = 3;
  script->maskFadeOutAtFrame = 4;
  script->p2AtFrame = 100;
  script->StartBackground(0);
  script->Step();
  EXPECT_FALSE(mask->IsFading());
  script->Step();  // 2: the cover fades in
  EXPECT_TRUE(mask->IsFading());
  script->Step();  // 3: position two, no turn yet
  EXPECT_FLOAT_EQ(script->GroundAngle(), 0.0f);
  script->Step();  // 4: the cover fades out; the ground turns from here on
  // A fade out starts from full at once, even though the fade in had run for two steps and no
  // engine time had passed.
  EXPECT_FLOAT_EQ(mask->GetAlpha(), 1.0f);
  // Step 4 made the first degree, and nine more make ten.
  for (int i = 0; i < 9; ++i) script->Step();
  EXPECT_NEAR(script->GroundAngle(), 10.0f, 1e-3f);
  // The script keeps the angle in degrees but the shader takes radians: 10 degrees are about
  // 0.1745.
  EXPECT_NEAR(groundRenderer->GetSharedMaterial()->GetFloat("_Angle"), 10.0f * 0.017453292f, 1e-5f);
}

// The first half brakes a bare transform and checks that it closes in on the target without
// turning back or overshooting. The second half checks the camera's change of holder.
TEST(BgCtrl_St05, BrakesEvenlyOntoTheTargetAndMovesTheCameraToItsSecondHolder) {
  eng::EngineTestScope engine;
  eng::GameObject* root = eng::GameObject::Create("horizontal");
  root->GetTransform()->SetLocalPosition({-10.0f, 0, 0});
  float speed = 1.0f, decel = 0.0f;
  float lastX = -10.0f;
  int steps = 0;
  // Speed and deceleration are passed by reference and carried from one call to the next, so the
  // caller must keep them for the whole braking. The call returns true on the step that reaches
  // the target; the limit of 1000 keeps a brake that never arrives from hanging the test.
  while (!BgCtrl_St05::BrakeStep(root->GetTransform(), 0.0f, speed, decel) && steps < 1000) {
    const float x = root->GetTransform()->GetLocalPosition().x;
    EXPECT_GT(x, lastX);
    EXPECT_LT(x, 0.0f);
    lastX = x;
    ++steps;
  }
  EXPECT_LT(steps, 1000);
  // An exact comparison: the last step sets the target itself, so no rounding is left for later
  // movement to build on.
  EXPECT_EQ(root->GetTransform()->GetLocalPosition().x, 0.0f);
  EXPECT_EQ(speed, 0.0f);

  auto* script = eng::GameObject::Create("st05")->AddComponent<BgCtrl_St05>();
  eng::GameObject* camera = eng::GameObject::Create("camera");
  camera->GetTransform()->SetLocalPosition({1, 2, 3});
  eng::GameObject* holder = eng::GameObject::Create("holder2");
  holder->GetTransform()->SetPosition({50, 0, 0});
  script->bgCamera = camera->GetTransform();
  script->bgCameraHolder2 = holder->GetTransform();
  script->p2AtFrame = 5;
  script->StartBackground(0);
  for (int i = 0; i < 5; ++i) script->Step();
  EXPECT_EQ(script->GetPhase(), BgCtrl_St05::Phase::P2);
  EXPECT_EQ(camera->GetTransform()->GetParent(), holder->GetTransform());
  // The local position is kept, not the one in the world: under a holder at x = 50 the camera
  // jumps from (1, 2, 3) to (51, 2, 3). Keeping the world position would leave the view where it
  // was.
  EXPECT_EQ(camera->GetTransform()->GetLocalPosition(), eng::Vec3(1, 2, 3));
}

// The rise of the first camera is an opening move, so a stage entered at frame 10 must skip it.
// Both starts have to meet again in the last phase with the second camera attached.
TEST(BgCtrl_St06, OnlyAStageStartedAtItsFirstFrameRaisesTheFirstCamera) {
  for (int start : {0, 10}) {
    eng::EngineTestScope engine;
    auto* script = eng::GameObject::Create("st06")->AddComponent<BgCtrl_St06>();
    eng::GameObject* root1 = eng::GameObject::Create("root1");
    script->camRoot1 = root1->GetTransform();
    script->bgCamera1 = ManualCamera("cam1");
    script->bgCamera2 = ManualCamera("cam2");
    eng::GameObject* sky2 = eng::GameObject::Create("sky2");
    // Off at the start, so finding it on at the end shows that the script switched it on.
    sky2->SetActive(false);
    script->skyObj2 = sky2;
    script->p2AtFrame = 400;
    script->p3AtFrame = 500;
    script->StartBackground(start);
    for (int i = 0; i < 60; ++i) {
      script->Step();
      engine.Frame();
    }
    if (start == 0) {
      EXPECT_TRUE(script->IsRaisingCamera());
      EXPECT_GT(root1->GetTransform()->GetLocalPosition().y, 0.5f);
    } else {
      EXPECT_FALSE(script->IsRaisingCamera());
      EXPECT_EQ(root1->GetTransform()->GetLocalPosition().y, 0.0f);
    }
    while (script->Counter() < 500) script->Step();
    EXPECT_EQ(script->GetPhase(), BgCtrl_St06::Phase::P3);
    // The rise must not outlast the first camera's part, even for the stage that began with it.
    EXPECT_FALSE(script->IsRaisingCamera());
    EXPECT_TRUE(script->bgCamera2->IsAttached());
    EXPECT_TRUE(sky2->ActiveSelf());
  }
}

// Loads the real scene of stage one through the manager and checks the wiring between its parts.
// The script publishes itself, its camera draws into the renderer's texture, and the flight waits
// for StartBackground().
TEST(BackgroundScenes, StageOneLoadsWithItsScriptAndCameraAndFliesOnceStarted) {
  eng::EngineTestScope engine;
  RegisterBackgroundTypes();
  BackgroundRig rig(384.0f, 448.0f);
  auto* manager = eng::GameObject::Create("m")->AddComponent<BackgroundManager>();
  bool done = false;
  manager->LoadBackgroundScene("BG_St01", [&] { done = true; });
  ASSERT_TRUE(engine.FramesUntil([&] { return done; }, 10));
  // One more frame after the load, so that the scene's camera has had the chance to attach itself
  // to the texture.
  engine.Frame();
  BgCtrlBase* script = GameContext::backgroundScript.Get();
  ASSERT_NE(script, nullptr);
  auto* flight = dynamic_cast<BgCtrl_St01*>(script);
  ASSERT_NE(flight, nullptr);
  BgCameraMoveController* move = flight->bgCamMove.Get();
  ASSERT_NE(move, nullptr);
  auto* cam = move->GetGameObject()->GetComponentInChildren<eng::Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->GetTargetTexture(), rig.renderer->GetTexture());
  // The camera sees the background's render layer and nothing else, which keeps the objects of the
  // play scene out of the texture.
  EXPECT_EQ(cam->GetCullingMask(), 1u << kBackgroundRenderLayer);
  const float z0 = move->GetTransform()->GetLocalPosition().z;
  engine.Frames(5);
  EXPECT_EQ(move->GetTransform()->GetLocalPosition().z, z0);
  script->StartBackground(0);
  engine.Frames(5);
  EXPECT_GT(move->GetTransform()->GetLocalPosition().z, z0);
  // The canopy, mist and fog draw in the ground's one opaque pass, the mist
  // drifting sideways.
  eng::GameObject* ground = eng::FindGameObject("ground");
  ASSERT_NE(ground, nullptr);
  eng::Material* material = ground->GetComponent<eng::MeshRenderer>()->GetSharedMaterial();
  EXPECT_EQ(material->GetShader()->Name(), "Background/StackedLayers");
  for (const char* layer : {"_MainTex", "_CanopyTex", "_MistTex", "_FogTex"})
    EXPECT_NE(material->GetTexture(layer), nullptr) << layer;
  // The layers must not exist as objects of their own as well, or they would be drawn twice.
  for (const char* layer : {"canopy", "mist", "fog"}) EXPECT_EQ(eng::FindGameObject(layer), nullptr) << layer;
  const float drift = material->GetTextureOffset("_MistTex").x;
  engine.Frames(5);
  EXPECT_GT(material->GetTextureOffset("_MistTex").x, drift);
  // Every other stage has its scene and script too.
  for (const char* name : {"BG_St02", "BG_St03", "BG_St04", "BG_St05", "BG_St06", "BG_StEx"})
    EXPECT_TRUE(eng::SceneManager::HasBuilder(name)) << name;
}

// A horizontal plane as the stage builders lay one: uv repeats every tile.
std::shared_ptr<eng::Mesh> Plane(eng::Vec4 rect, float y, float invTile) {
  // The rectangle holds half the width in x and the two ends along z in y and z. The uv is the
  // position times invTile, so the pattern is tied to the world and repeats every 1 / invTile
  // units: with 0.1, a vertex at x = 20 has u = 2.
  const float w = rect.x, z0 = rect.y, z1 = rect.z;
  auto m = std::make_shared<eng::Mesh>("plane");
  m->vertices = {{-w, y, z0}, {w, y, z0}, {w, y, z1}, {-w, y, z1}};
  m->uv = {{-w * invTile, z0 * invTile},
           {w * invTile, z0 * invTile},
           {w * invTile, z1 * invTile},
           {-w * invTile, z1 * invTile}};
  m->triangles = {0, 2, 1, 0, 3, 2};
  m->RecalculateBounds();
  return m;
}

// Hangs one textured layer on the object, with its own material and place in the drawing order.
// The returned pointer is not owning: the renderer's shared material keeps it alive, so it must
// not be used after that material is replaced.
eng::Material* AddLayer(eng::GameObject* go, std::shared_ptr<eng::Mesh> mesh, const char* shader, int order,
                        std::shared_ptr<eng::Texture> tex, eng::Color tint) {
  go->AddComponent<eng::MeshFilter>()->SetMesh(std::move(mesh));
  auto* r = go->AddComponent<eng::MeshRenderer>();
  auto m = std::make_shared<eng::Material>(eng::Shader::Find(shader), go->GetName());
  m->SetMainTexture(std::move(tex));
  m->SetMainColor(tint);
  r->SetSharedMaterial(m);
  r->SetSortingLayerName("Default");
  r->SetSortingOrder(order);
  // Without this layer the stage's camera, which draws just the background layer, would leave the
  // mesh out.
  r->SetRenderLayer(kBackgroundRenderLayer);
  return m.get();
}

// Stage 1's canopy, mist and fog, drawn in the ground's own pass, look as the
// same layers blended one by one over the ground: only the rounding to 8 bits
// between passes may differ. Seen from the flight's own place, and from beside
// the ground's edge, where the planes end before the ground does.
TEST(BackgroundScenes, StageOnesStackedGroundLooksLikeItsLayersDrawnOneByOne) {
  auto& gl = eng::testing::GlTestWindow::Get(540, 960);
  // The comparison needs real pixels, so a machine without a suitable context skips the test
  // instead of failing it.
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  {
    eng::EngineTestScope engine;
    eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
    RegisterBackgroundTypes();
    BackgroundRig rig(384.0f, 448.0f);
    eng::SceneManager::LoadScene("BG_St01", eng::LoadSceneMode::Additive);
    engine.Frames(2);
    ASSERT_NE(GameContext::backgroundScript.Get(), nullptr);
    GameContext::backgroundScript->StartBackground(0);
    engine.Frames(200);  // the camera flies on and the mist drifts
    auto* flight = dynamic_cast<BgCtrl_St01*>(GameContext::backgroundScript.Get());
    ASSERT_NE(flight, nullptr);
    // The flight and the drift are both stopped here, because the two ways of drawing are rendered
    // in different frames and must show the same moment.
    flight->bgCamMove->moveSpeed = 0.0f;
    eng::GameObject* groundGo = eng::FindGameObject("ground");
    ASSERT_NE(groundGo, nullptr);
    groundGo->GetComponent<TextureDrift>()->speed = eng::Vec2(0.0f);
    // With a mist offset of zero, the comparison could not tell whether the offset is applied at
    // all.
    ASSERT_GT(groundGo->GetComponent<eng::MeshRenderer>()->GetSharedMaterial()->GetTextureOffset("_MistTex").x, 0.0f);

    // Draws a frame and then reads the background texture, so the pixels show the latest placement
    // and materials. The checks inside are EXPECT, since ASSERT can't be used in a function that
    // returns a value.
    auto read = [&] {
      engine.Frame();
      std::vector<std::uint8_t> px;
      int w = 0, h = 0;
      EXPECT_TRUE(eng::Renderer::Instance().Backend().ReadPixels(rig.renderer->GetTexture().get(), px, w, h));
      EXPECT_EQ(w, 384);
      EXPECT_EQ(h, 448);
      return px;
    };
    // The flight's place; and the eye just before the layers' near edge
    // (z = -40), where the bottom of the view is ground whose rays up pass
    // in front of where the canopy and the mist begin.
    eng::Transform* rigT = flight->bgCamMove->GetTransform();
    eng::Transform* eyeT = flight->bgCamMove->GetGameObject()->GetComponentInChildren<eng::Camera>()->GetTransform();
    const eng::Vec3 flying = rigT->GetLocalPosition();
    const std::vector<float> eyeZ = {eyeT->GetPosition().z, -41.5f};
    // Moves the whole rig by the difference between the wanted eye and the first one. Place 0
    // moves nothing, and place 1 puts the eye at z = -41.5 while its height and angle stay the
    // same.
    auto place = [&](std::size_t k) { rigT->SetLocalPosition(flying + eng::Vec3(0.0f, 0.0f, eyeZ[k] - eyeZ[0])); };
    std::vector<std::vector<std::uint8_t>> stacked;
    for (std::size_t k = 0; k < eyeZ.size(); ++k) {
      // Both pictures of the stacked ground are taken before the separate layers are added, since
      // those go into the same scene and stay there.
      place(k);
      stacked.push_back(read());
    }

    // The same layers as separate meshes, from the stacked material's values.
    auto* ground = groundGo->GetComponent<eng::MeshRenderer>();
    // A plain pointer into the ground's current material. All the values below must be read before
    // the ground receives its new material, which may free this one.
    const eng::Material* stack = ground->GetSharedMaterial();
    const eng::Vec4 rect = stack->GetVector("_LayerRect");
    // For both planes x is the height and y the number of texture repeats per unit.
    const eng::Vec4 canopy = stack->GetVector("_CanopyPlane"), mist = stack->GetVector("_MistPlane");
    const eng::Vec4 fog = stack->GetVector("_FogQuad");
    AddLayer(eng::GameObject::Create("canopy"), Plane(rect, canopy.x, canopy.y), "Sprites/Default", 1,
             stack->GetTexture("_CanopyTex"), stack->GetColor("_CanopyColor"));
    // The mist also takes over the offset it had drifted to, or its pattern would lie beside the
    // one in the stacked picture.
    AddLayer(eng::GameObject::Create("mist"), Plane(rect, mist.x, mist.y), "Sprites/Default", 2,
             stack->GetTexture("_MistTex"), stack->GetColor("_MistColor"))
        ->SetMainTextureOffset(stack->GetTextureOffset("_MistTex"));
    eng::GameObject* fogGo = eng::GameObject::Create("fog");
    eng::Camera* cam = flight->bgCamMove->GetGameObject()->GetComponentInChildren<eng::Camera>();
    // The fog hangs on the camera at a fixed distance, so it fills the same part of the view from
    // both places. Its local position is kept, which puts it in the camera's own space.
    fogGo->GetTransform()->SetParent(cam->GetTransform(), false);
    auto fogMesh = std::make_shared<eng::Mesh>("fog");
    fogMesh->vertices = {
        {-fog.x, -fog.y, fog.z}, {fog.x, -fog.y, fog.z}, {fog.x, fog.y, fog.z}, {-fog.x, fog.y, fog.z}};
    fogMesh->uv = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    fogMesh->triangles = {0, 2, 1, 0, 3, 2};
    fogMesh->RecalculateBounds();
    // Order 100 draws the fog after the canopy (1) and the mist (2), which matters because
    // blending depends on the order.
    AddLayer(fogGo, fogMesh, "Sprites/Default", 100, stack->GetTexture("_FogTex"), stack->GetColor("_FogColor"));
    auto opaque = std::make_shared<eng::Material>(eng::Shader::Find("Sprites/Opaque"), "ground");
    opaque->SetMainTexture(stack->MainTexture());
    opaque->SetMainColor(stack->MainColor());
    // The ground itself now draws without its layers. Keeping the stacked material would put
    // canopy, mist and fog into the picture twice.
    ground->SetSharedMaterial(opaque);

    for (std::size_t k = 0; k < eyeZ.size(); ++k) {
      place(k);
      const std::vector<std::uint8_t> layered = read();
      ASSERT_EQ(stacked[k].size(), layered.size());
      const std::string tag = k == 0 ? "" : "_edge";
      eng::Texture("stacked", 384, 448, stacked[k]).SavePng(eng::testing::ShotPath("qv_bg_stacked" + tag + ".png"));
      eng::Texture("layered", 384, 448, layered).SavePng(eng::testing::ShotPath("qv_bg_layered" + tag + ".png"));
      double squares = 0.0;
      int worst = 0;
      for (std::size_t i = 0; i < layered.size(); ++i) {
        // The bytes are widened to int before the subtraction, so a darker value gives a negative
        // difference and not a wrapped one.
        const int d = std::abs(int(stacked[k][i]) - int(layered[i]));
        squares += double(d) * d;
        worst = std::max(worst, d);
      }
      // Peak signal-to-noise ratio in decibels, from the mean squared difference of all bytes. The
      // lower bound of 1e-12 keeps identical pictures from dividing by zero. More than 45 dB means
      // a mean square below about 2.06.
      const double psnr = 10.0 * std::log10(255.0 * 255.0 / std::max(squares / double(layered.size()), 1e-12));
      EXPECT_GT(psnr, 45.0) << "place " << k;
      // The average could hide a few pixels that are far off, such as a line along the planes'
      // edge, so the largest single difference has its own limit.
      EXPECT_LE(worst, 3) << "place " << k;
    }
    // The backend belongs to this test's window, so it is taken out while the engine scope is
    // still alive and later tests don't draw through it.
    eng::Renderer::Instance().SetBackend(nullptr);
  }
}

}  // namespace
}  // namespace qv
