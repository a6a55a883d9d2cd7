#include "stages/st04/background_st04.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/testing.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "presentation/background_masks.h"
#include "presentation/background_scene.h"
#include "stages/stage_table.h"
#include "stg/game_context_published.h"
#include "tests/engine/gl_test_support.h"
#include "tests/presentation/background_rig.h"
#include "tests/stages/flight_background_checks.h"

namespace qv {
namespace {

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
  EXPECT_FLOAT_EQ(mask->GetAlpha(), 1.0f);
  for (int i = 0; i < 9; ++i) script->Step();
  EXPECT_NEAR(script->GroundAngle(), 10.0f, 1e-3f);
  EXPECT_NEAR(groundRenderer->GetSharedMaterial()->GetFloat("_Angle"), 10.0f * 0.017453292f, 1e-5f);
}

// A quarter turn a step: the angle wraps at a full circle, and on p2AtFrame
// the camera starts looking ahead from the start of its move while the ground
// goes on turning.
TEST(BgCtrl_St04, TheAngleWrapsAtAFullTurnAndTheCameraLooksAheadOnItsFrame) {
  eng::EngineTestScope engine;
  eng::GameObject* ground = eng::GameObject::Create("ground");
  auto* groundRenderer = ground->AddComponent<eng::MeshRenderer>();
  auto controller = std::make_shared<eng::AnimatorController>();
  eng::AnimatorLayer layer;
  layer.name = "Base";
  for (const char* name : {"LookDown", "LookFront"}) {
    eng::AnimatorState state;
    state.name = name;
    state.length = 4.0f;
    layer.states.push_back(state);
  }
  controller->layers.push_back(layer);
  auto* anim = eng::GameObject::Create("holder")->AddComponent<eng::Animator>();
  anim->SetController(controller);
  anim->Play("LookDown", 0, 0.5f);
  auto* script = eng::GameObject::Create("st04")->AddComponent<BgCtrl_St04>();
  script->ground = groundRenderer;
  script->camAnim = anim;
  script->groundRotateSpeed_P1 = 90.0f / eng::Time::FixedDeltaTime();
  script->pos2AtFrame = 1;
  script->maskFadeInAtFrame = 100;
  script->maskFadeOutAtFrame = 2;
  script->p2AtFrame = 7;
  script->StartBackground(0);
  script->Step();  // 1: position two
  // Steps 2 to 5: 90, 180, 270 and back to 0 rather than 360.
  for (float expected : {90.0f, 180.0f, 270.0f, 0.0f}) {
    script->Step();
    EXPECT_NEAR(script->GroundAngle(), expected, 1e-3f) << script->Counter();
  }
  EXPECT_NEAR(groundRenderer->GetSharedMaterial()->GetFloat("_Angle"), 0.0f, 1e-5f);
  script->Step();  // 6
  EXPECT_EQ(script->GetGroundPhase(), BgCtrl_St04::GroundPhase::P1);
  EXPECT_EQ(anim->GetCurrentStateName(), "LookDown");
  script->Step();  // 7
  EXPECT_EQ(script->GetGroundPhase(), BgCtrl_St04::GroundPhase::P2);
  EXPECT_EQ(anim->GetCurrentStateName(), "LookFront");
  EXPECT_NEAR(anim->GetCurrentNormalizedTime(), 0.0, 1e-6);
  anim->Update(1.0f);
  script->Step();  // 8: still turning; the move is not restarted
  EXPECT_NEAR(script->GroundAngle(), 270.0f, 1e-3f);
  EXPECT_NEAR(anim->GetCurrentNormalizedTime(), 0.25, 1e-6);
}

// The scene as a stage load makes it, its script started at the given frame.
BgCtrl_St04* LoadShrine(eng::EngineTestScope& engine) {
  RegisterBackgroundTypes();
  StageTable::RegisterAll();
  auto* manager = eng::GameObject::Create("manager")->AddComponent<BackgroundManager>();
  bool done = false;
  manager->LoadBackgroundScene("BG_St04", [&] { done = true; });
  EXPECT_TRUE(engine.FramesUntil([&] { return done; }, 10));
  engine.Frame();
  auto* script = dynamic_cast<BgCtrl_St04*>(GameContext::backgroundScript.Get());
  EXPECT_NE(script, nullptr) << "BG_St04 has no script of its own";
  return script;
}

eng::Camera* CameraOf(const eng::Ref<BackgroundCamera>& c) { return c->GetGameObject()->GetComponent<eng::Camera>(); }

TEST(BackgroundScenes, StageFourLoadsItsScriptTwoCamerasTheFlightsLayersAndTheTurningFloor) {
  eng::EngineTestScope engine;
  BackgroundRig rig(384.0f, 448.0f);
  BgCtrl_St04* script = LoadShrine(engine);
  ASSERT_NE(script, nullptr);
  ASSERT_NE(script->bgCamMove1.Get(), nullptr);
  ASSERT_NE(script->bgCamera1.Get(), nullptr);
  ASSERT_NE(script->bgCamera2.Get(), nullptr);
  ASSERT_NE(script->ground.Get(), nullptr);
  ASSERT_NE(script->camAnim.Get(), nullptr);
  // The first camera rides the flight; both wait, off, for the script.
  EXPECT_EQ(script->bgCamera1->GetTransform()->GetParent(), script->bgCamMove1->GetTransform());
  for (const auto* c : {&script->bgCamera1, &script->bgCamera2}) {
    EXPECT_EQ((*c)->ctrlType, BackgroundCamera::CtrlType::Manual);
    EXPECT_FALSE((*c)->IsAttached());
    EXPECT_FALSE(CameraOf(*c)->IsEnabled());
    EXPECT_EQ(CameraOf(*c)->GetCullingMask(), 1u << kBackgroundRenderLayer);
  }
  // The frames fall in order: the cover is full before the switch, gone
  // before the camera looks ahead.
  constexpr int kFadeSteps = 180;
  EXPECT_LE(script->maskFadeInAtFrame + kFadeSteps, script->pos2AtFrame);
  EXPECT_LT(script->pos2AtFrame, script->maskFadeOutAtFrame);
  EXPECT_LT(script->maskFadeOutAtFrame + kFadeSteps, script->p2AtFrame);
  EXPECT_GT(script->groundRotateSpeed_P1, 0.0f);
  // The grass, the gates' beams and maples, the wind and the haze in the
  // flight ground's one pass, the wind running.
  flight_checks::ExpectStackedGround(
      engine, "St04", {{"_MainTex", "ground"}, {"_CanopyTex", "canopy"}, {"_MistTex", "wind"}, {"_FogTex", "fog"}},
      {"_MistTex"});
  // The turning floor: the grass, the court and the bronze floor in one pass.
  const eng::Material* floor = script->ground->GetSharedMaterial();
  EXPECT_EQ(floor->GetShader()->Name(), "Background/ShrineGround");
  for (const auto& [slot, file] : {std::pair{"_MainTex", "field"}, {"_CourtTex", "court"}, {"_DiscTex", "mirror"}})
    EXPECT_EQ(floor->GetTexture(slot),
              eng::Resources::Load<eng::Texture>(std::string("Sprites/Backgrounds/St04/") + file))
        << slot;
  EXPECT_EQ(script->ground->GetRenderLayer(), kBackgroundRenderLayer);

  script->StartBackground(0);
  EXPECT_EQ(CameraOf(script->bgCamera1)->GetTargetTexture(), rig.renderer->GetTexture());
  EXPECT_FALSE(CameraOf(script->bgCamera2)->IsEnabled());
  const float z0 = script->bgCamMove1->GetTransform()->GetLocalPosition().z;
  engine.Frames(5);
  EXPECT_GT(script->bgCamMove1->GetTransform()->GetLocalPosition().z, z0);
}

// Without the court and floor pictures the shrine ground keeps its grass:
// one line each, and their slots left out rather than drawn white.
TEST(BackgroundScenes, StageFourWithoutItsCourtAndFloorPicturesLeavesThemOut) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("qv_bg_st04_" + std::to_string(::getpid()));
  const fs::path from = eng::Resources::Root() / "Sprites/Backgrounds/St04";
  fs::create_directories(root / "Sprites/Backgrounds/St04");
  for (const char* file : {"ground", "canopy", "wind", "fog", "pillar", "field", "hills"})
    fs::copy_file(from / (std::string(file) + ".png"),
                  root / "Sprites/Backgrounds/St04" / (std::string(file) + ".png"));
  eng::Resources::Clear();
  eng::Resources::SetRoot(root);
  {
    eng::LogCapture log;
    eng::EngineTestScope engine;
    BackgroundRig rig(384.0f, 448.0f);
    BgCtrl_St04* script = LoadShrine(engine);
    ASSERT_NE(script, nullptr);
    ASSERT_NE(script->ground.Get(), nullptr);
    const eng::Material* floor = script->ground->GetSharedMaterial();
    EXPECT_EQ(floor->GetColor("_CourtColor").a, 0.0f);
    EXPECT_EQ(floor->GetColor("_DiscColor").a, 0.0f);
    EXPECT_EQ(floor->MainTexture(), eng::Resources::Load<eng::Texture>("Sprites/Backgrounds/St04/field"));
    EXPECT_TRUE(log.Contains("St04/court")) << "no line for the court";
    EXPECT_TRUE(log.Contains("St04/mirror")) << "no line for the floor";
  }
  eng::Resources::Clear();
  eng::Resources::SetRoot({});
  fs::remove_all(root);
}

// The switch on the scene's own frames: a start at 0 switches on the step of
// pos2AtFrame, under the full cover; a practice start past that frame stays
// with the first camera however long it runs.
TEST(BackgroundScenes, StageFoursCamerasSwitchUnderTheCoverOnTheirFrameUnlessTheStageStartedPastIt) {
  eng::EngineTestScope engine;
  BackgroundRig rig(384.0f, 448.0f);
  eng::GameObject* maskGo = eng::GameObject::Create("mask");
  maskGo->AddComponent<eng::SpriteRenderer>();
  auto* mask = maskGo->AddComponent<BackgroundMask>();
  mask->HideNow();
  BgCtrl_St04* script = LoadShrine(engine);
  ASSERT_NE(script, nullptr);
  const int pos2 = script->pos2AtFrame;
  // Engine frames from a little before the cover: the fade runs on frame time.
  script->StartBackground(script->maskFadeInAtFrame - 10);
  for (int n = script->maskFadeInAtFrame - 9; n < pos2; ++n) engine.Frame();
  EXPECT_EQ(script->Counter(), pos2 - 1);
  EXPECT_EQ(script->GetCameraPhase(), BgCtrl_St04::CameraPhase::Pos1);
  EXPECT_FLOAT_EQ(mask->GetAlpha(), 1.0f) << "the switch would show";
  engine.Frame();
  EXPECT_EQ(script->GetCameraPhase(), BgCtrl_St04::CameraPhase::Pos2);
  EXPECT_FALSE(script->bgCamera1->IsAttached());
  EXPECT_TRUE(script->bgCamera2->IsAttached());
  EXPECT_EQ(CameraOf(script->bgCamera2)->GetTargetTexture(), rig.renderer->GetTexture());
  EXPECT_FALSE(script->bgCamMove1->startMove);

  script->StartBackground(pos2 + 200);
  EXPECT_EQ(script->GetCameraPhase(), BgCtrl_St04::CameraPhase::Pos1);
  EXPECT_TRUE(script->bgCamera1->IsAttached());
  for (int i = 0; i < script->p2AtFrame; ++i) script->Step();
  EXPECT_EQ(script->GetCameraPhase(), BgCtrl_St04::CameraPhase::Pos1);
  EXPECT_EQ(script->GetGroundPhase(), BgCtrl_St04::GroundPhase::P1);
  EXPECT_TRUE(script->bgCamera1->IsAttached());
  EXPECT_FLOAT_EQ(script->GroundAngle(), 0.0f);
}

// Bounds on a frame where the bullets fly: by day, but muted. Pixels as the
// tones' helper counts them, over the whole frame and its middle half.
struct DayBounds {
  int brightest, mostColour;          // 99th percentile, whole frame
  int middleBrightest, middleColour;  // 99th percentile, middle half
  int darkest;                        // median brightness at least
};

std::vector<std::uint8_t> Middle(const std::vector<std::uint8_t>& px) {
  std::vector<std::uint8_t> out;
  for (int y = 448 / 4; y < 448 * 3 / 4; ++y)
    out.insert(out.end(), px.begin() + (y * 384 + 384 / 4) * 4, px.begin() + (y * 384 + 384 * 3 / 4) * 4);
  return out;
}

void ExpectDaylightUnderTheBullets(const std::vector<std::uint8_t>& px, const DayBounds& b, const char* view) {
  const flight_checks::Tones most = flight_checks::TonesAt(px, 0.99), middle = flight_checks::TonesAt(Middle(px), 0.99);
  EXPECT_LE(most.brightness, b.brightest) << view << ": too bright for bullets to read over";
  EXPECT_LE(most.colour, b.mostColour) << view << ": too colourful for bullets to read over";
  EXPECT_LE(middle.brightness, b.middleBrightest) << view << ": too bright in the middle of the field";
  EXPECT_LE(middle.colour, b.middleColour) << view << ": too colourful in the middle of the field";
  EXPECT_GE(flight_checks::TonesAt(px, 0.5).brightness, b.darkest) << view << ": not daylight, or a layer is missing";
  int white = 0;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) white += std::min({px[i], px[i + 1], px[i + 2]}) > 200;
  EXPECT_EQ(white, 0) << view << ": white patches";
}

// On OpenGL: the flight loops without a jump; the floor turns under the
// second camera while the court round it stays; looking ahead, the hills and
// sky fill the view; and every view stays muted where the bullets fly.
TEST(BackgroundScenes, StageFoursFlightLoopsSeamlesslyItsFloorTurnsAndItsViewsStayMutedUnderTheBullets) {
  auto& gl = eng::testing::GlTestWindow::Get(540, 960);
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  eng::EngineTestScope engine;
  eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
  {
    BackgroundRig rig(384.0f, 448.0f);
    BgCtrl_St04* script = LoadShrine(engine);
    ASSERT_NE(script, nullptr);
    script->StartBackground(0);
    engine.Frames(30);
    flight_checks::StillDrifts();
    BgCameraMoveController* move = script->bgCamMove1.Get();
    move->startMove = false;
    eng::Transform* t = move->GetTransform();
    const eng::Vec3 p = t->GetLocalPosition();
    t->SetLocalPosition({p.x, p.y, move->loopPosEnd});
    const std::vector<std::uint8_t> atEnd = flight_checks::Frame(engine, rig);
    t->SetLocalPosition({p.x, p.y, move->loopPosStart});
    const std::vector<std::uint8_t> atStart = flight_checks::Frame(engine, rig);
    eng::Texture("shot", 384, 448, atStart).SavePng(eng::testing::ShotPath("qv_bg_st04.png"));
    EXPECT_LE(flight_checks::WorstDifference(atEnd, atStart), 2) << "the loop jumps";
    t->SetLocalPosition({p.x, p.y, move->loopPosStart + 16.0f});
    EXPECT_GT(flight_checks::WorstDifference(flight_checks::Frame(engine, rig), atStart), 8);
    ExpectDaylightUnderTheBullets(atStart, {150, 72, 130, 64, 70}, "flight");

    // The second camera, the floor at two angles (20 degrees apart: not a turn
    // its foxes or hour lines repeat at).
    for (int n = 0; n < script->pos2AtFrame; ++n) script->Step();
    ASSERT_EQ(script->GetCameraPhase(), BgCtrl_St04::CameraPhase::Pos2);
    // Held still, then turned 20 degrees in one step.
    script->groundRotateSpeed_P1 = 0.0f;
    const std::vector<std::uint8_t> floor0 = flight_checks::Frame(engine, rig);
    eng::Texture("shot", 384, 448, floor0).SavePng(eng::testing::ShotPath("qv_bg_st04_floor.png"));
    ExpectDaylightUnderTheBullets(floor0, {150, 72, 130, 56, 60}, "floor");
    script->groundRotateSpeed_P1 = 20.0f / eng::Time::FixedDeltaTime();
    engine.Frame();
    script->groundRotateSpeed_P1 = 0.0f;
    const std::vector<std::uint8_t> turned = flight_checks::Frame(engine, rig);
    // The court in the corners stays; the floor's ring of foxes turns.
    auto box = [](const std::vector<std::uint8_t>& px, int x0, int y0) {
      std::vector<std::uint8_t> out;
      for (int y = y0; y < y0 + 24; ++y)
        out.insert(out.end(), px.begin() + (y * 384 + x0) * 4, px.begin() + (y * 384 + x0 + 24) * 4);
      return out;
    };
    for (const auto& [x0, y0] : {std::pair{0, 0}, {360, 0}, {0, 424}, {360, 424}})
      EXPECT_LE(flight_checks::WorstDifference(box(floor0, x0, y0), box(turned, x0, y0)), 2) << x0 << "," << y0;
    EXPECT_GT(flight_checks::WorstDifference(box(floor0, 180, 82), box(turned, 180, 82)), 16);

    // Looking ahead, once the lift is done.
    for (int n = script->Counter(); n < script->p2AtFrame; ++n) script->Step();
    ASSERT_EQ(script->GetGroundPhase(), BgCtrl_St04::GroundPhase::P2);
    EXPECT_EQ(script->camAnim->GetCurrentStateName(), "LookFront");
    script->camAnim->Update(script->camAnim->GetCurrentStateLength());
    const eng::Vec3 ahead = CameraOf(script->bgCamera2)->GetTransform()->TransformDirection({0.0f, 0.0f, 1.0f});
    EXPECT_GT(ahead.z, 0.95f) << "the camera still looks down";
    const std::vector<std::uint8_t> front = flight_checks::Frame(engine, rig);
    eng::Texture("shot", 384, 448, front).SavePng(eng::testing::ShotPath("qv_bg_st04_front.png"));
    const eng::Color clear = CameraOf(script->bgCamera2)->GetBackgroundColor();
    int bare = 0;
    for (std::size_t i = 0; i + 3 < front.size(); i += 4)
      bare += std::abs(int(front[i]) - int(std::lround(clear.r * 255))) <= 1 &&
              std::abs(int(front[i + 1]) - int(std::lround(clear.g * 255))) <= 1 &&
              std::abs(int(front[i + 2]) - int(std::lround(clear.b * 255))) <= 1;
    EXPECT_LT(bare, 384 * 448 / 100) << "the view ahead is empty";
    ExpectDaylightUnderTheBullets(front, {170, 72, 160, 56, 60}, "ahead");
  }
  eng::Renderer::Instance().SetBackend(nullptr);
}

}  // namespace
}  // namespace qv
