#include "stages/st05/background_st05.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/anim_components.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "presentation/background_scene.h"
#include "tests/engine/gl_test_support.h"
#include "tests/presentation/background_rig.h"
#include "tests/stages/flight_background_checks.h"

namespace qv {
namespace {

TEST(BgCtrl_St05, BrakesEvenlyOntoTheTargetAndMovesTheCameraToItsSecondHolder) {
  eng::EngineTestScope engine;
  eng::GameObject* root = eng::GameObject::Create("horizontal");
  root->GetTransform()->SetLocalPosition({-10.0f, 0, 0});
  float speed = 1.0f, decel = 0.0f;
  float lastX = -10.0f;
  int steps = 0;
  while (!BgCtrl_St05::BrakeStep(root->GetTransform(), 0.0f, speed, decel) && steps < 1000) {
    const float x = root->GetTransform()->GetLocalPosition().x;
    EXPECT_GT(x, lastX);
    EXPECT_LT(x, 0.0f);
    lastX = x;
    ++steps;
  }
  EXPECT_LT(steps, 1000);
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
  EXPECT_EQ(camera->GetTransform()->GetLocalPosition(), eng::Vec3(1, 2, 3));
}

// The sprites under the fog group, which the script fades.
std::vector<eng::SpriteRenderer*> FogSprites(const BgCtrl_St05& script) {
  std::vector<eng::SpriteRenderer*> out;
  script.fogFadeGroup->GetGameObject()->GetComponentsInChildren<eng::SpriteRenderer>(out, true);
  return out;
}

TEST(BackgroundScenes, StageFiveLoadsItsScriptWithTheSecondHolderTheFogGroupAndItsLayers) {
  eng::EngineTestScope engine;
  BackgroundRig rig(384.0f, 448.0f);
  BgCtrl_St05* script = flight_checks::Load<BgCtrl_St05>(engine, "BG_St05");
  ASSERT_NE(script, nullptr);
  ASSERT_NE(script->bgCamera.Get(), nullptr);
  ASSERT_NE(script->bgCameraHolder2.Get(), nullptr);
  ASSERT_NE(script->camHorizontalMoveRoot.Get(), nullptr);
  ASSERT_NE(script->fogFadeGroup.Get(), nullptr);
  // The flying camera is the one that draws the scene, on the flight's rig,
  // which rides the sideways root; it starts off to the side.
  auto* cam = script->bgCamera->GetGameObject()->GetComponent<eng::Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->GetTargetTexture(), rig.renderer->GetTexture());
  EXPECT_EQ(script->bgCamera->GetParent(), script->bgCamMove->GetTransform());
  EXPECT_EQ(script->bgCamMove->GetTransform()->GetParent(), script->camHorizontalMoveRoot.Get());
  EXPECT_LT(script->camHorizontalMoveRoot->GetLocalPosition().x, 0.0f);
  EXPECT_GT(script->horizontalMoveSpeed, 0.0f);
  EXPECT_FALSE(script->bgCameraHolder2->IsChildOf(script->camHorizontalMoveRoot.Get()));
  // The moments fall in order within the stage's waves.
  EXPECT_LT(0, script->p1MoveToStairsAtFrame);
  EXPECT_LT(script->p1MoveToStairsAtFrame, script->p1ShowFogAtFrame);
  EXPECT_LT(script->p1ShowFogAtFrame, script->p2AtFrame);
  EXPECT_LE(script->p2AtFrame, 8100);
  // The fog: hidden cloud banks riding before the camera, drawn in the
  // background only.
  eng::GameObject* fog = script->fogFadeGroup->GetGameObject();
  EXPECT_FALSE(fog->ActiveSelf());
  EXPECT_TRUE(fog->GetTransform()->IsChildOf(script->bgCamera.Get()));
  const auto bank = eng::Resources::Load<eng::Sprite>("Sprites/Backgrounds/St05/cloudbank");
  ASSERT_NE(bank, nullptr);
  const std::vector<eng::SpriteRenderer*> sprites = FogSprites(*script);
  EXPECT_GE(sprites.size(), 3u);
  for (eng::SpriteRenderer* r : sprites) {
    EXPECT_EQ(r->GetSprite(), bank);
    EXPECT_EQ(r->GetRenderLayer(), kBackgroundRenderLayer);
    EXPECT_GT(r->GetColor().a, 0.0f);
  }
  // The clouds, the fortress, the wisps and the haze draw in the ground's one
  // pass; the wisps drift.
  flight_checks::ExpectStackedGround(
      engine, "St05", {{"_MainTex", "ground"}, {"_CanopyTex", "fortress"}, {"_MistTex", "mist"}, {"_FogTex", "fog"}},
      {"_MistTex"});
}

// The scene's own values, run from just before each moment as a late start
// would: the camera brakes onto x 0 before the fog comes, the fog fades in,
// and at the last moment the camera rests in holder 2 as the fog clears and
// hides itself.
TEST(BackgroundScenes, StageFiveBrakesOntoTheStairsThenFogsOverAndSettlesBeforeTheGate) {
  eng::EngineTestScope engine;
  BackgroundRig rig(384.0f, 448.0f);
  BgCtrl_St05* script = flight_checks::Load<BgCtrl_St05>(engine, "BG_St05");
  ASSERT_NE(script, nullptr);
  eng::Transform* side = script->camHorizontalMoveRoot.Get();
  script->StartBackground(script->p1MoveToStairsAtFrame - 1);
  float last = side->GetLocalPosition().x;
  int steps = 0;
  engine.Frame();
  EXPECT_TRUE(script->IsBraking());
  while (script->IsBraking() && steps < 2000) {
    const float x = side->GetLocalPosition().x;
    EXPECT_GE(x, last);
    last = x;
    engine.Frame();
    ++steps;
  }
  EXPECT_EQ(side->GetLocalPosition().x, 0.0f);
  EXPECT_NEAR(script->bgCamera->GetPosition().x, 0.0f, 1e-4f);
  // Slow enough to be seen, done well before the fog.
  EXPECT_GT(steps, 120);
  EXPECT_LT(script->p1MoveToStairsAtFrame + steps, script->p1ShowFogAtFrame);

  script->StartBackground(script->p1ShowFogAtFrame - 1);
  engine.Frame();
  SpriteFadeGroup* fog = script->fogFadeGroup.Get();
  EXPECT_TRUE(fog->GetGameObject()->ActiveSelf());
  EXPECT_EQ(fog->GetState(), SpriteFadeGroup::State::FadeIn);
  engine.Frames(185);
  EXPECT_EQ(fog->Level(), 1.0f);

  const eng::Vec3 local = script->bgCamera->GetLocalPosition();
  script->StartBackground(script->p2AtFrame - 1);
  engine.Frame();
  EXPECT_EQ(script->GetPhase(), BgCtrl_St05::Phase::P2);
  EXPECT_EQ(script->bgCamera->GetParent(), script->bgCameraHolder2.Get());
  EXPECT_EQ(script->bgCamera->GetLocalPosition(), local);
  EXPECT_FALSE(script->bgCamMove->startMove);
  // Before the gate: the gate's wall lies ahead of the camera and fills the
  // upper middle of its view.
  eng::GameObject* gate = eng::FindGameObject("gate");
  ASSERT_NE(gate, nullptr);
  auto* cam = script->bgCamera->GetGameObject()->GetComponent<eng::Camera>();
  const eng::Vec3 mid = gate->GetTransform()->TransformPoint({0.0f, 0.0f, 5.0f});
  const eng::Vec3 seen = cam->WorldToViewportPoint(mid);
  EXPECT_GT(seen.z, 0.0f);
  EXPECT_NEAR(seen.x, 0.5f, 0.05f);
  EXPECT_GT(seen.y, 0.5f);
  EXPECT_LT(seen.y, 1.0f);
  EXPECT_EQ(fog->GetState(), SpriteFadeGroup::State::FadeOut);
  engine.Frames(125);
  EXPECT_FALSE(fog->GetGameObject()->ActiveSelf());
}

// Runs body on a fresh engine with the OpenGL backend and the scene loaded
// (skipped without an OpenGL 3.3 context).
void OnGl(const std::function<void(eng::EngineTestScope&, BgCtrl_St05&, const BackgroundRig&)>& body) {
  auto& gl = eng::testing::GlTestWindow::Get(540, 960);
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  eng::EngineTestScope engine;
  eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
  {
    BackgroundRig rig(384.0f, 448.0f);
    if (BgCtrl_St05* script = flight_checks::Load<BgCtrl_St05>(engine, "BG_St05")) body(engine, *script, rig);
  }
  eng::Renderer::Instance().SetBackend(nullptr);
}

// Dark and greyish enough for bullets to read over, and not black.
void ExpectUnderTheBullets(const std::vector<std::uint8_t>& frame, const char* what) {
  const flight_checks::Tones most = flight_checks::TonesAt(frame, 0.99);
  EXPECT_LE(most.brightness, 72) << what << ": too bright for bullets to read over";
  EXPECT_LE(most.colour, 32) << what << ": too colourful for bullets to read over";
  EXPECT_GE(flight_checks::TonesAt(frame, 0.5).brightness, 8) << what << ": black, a layer is missing";
}

void Save(const std::vector<std::uint8_t>& frame, const char* name) {
  eng::Texture("shot", 384, 448, frame).SavePng(eng::testing::ShotPath(name));
}

// Over the ramparts and over the stairs alike, the frame at the loop's end
// and the one at its start look the same, and a frame a third of the way on
// differs (the frames are real pictures).
TEST(BackgroundScenes, StageFivesLoopIsSeamlessOverTheRampartsAndTheStairsAndStaysDarkUnderTheBullets) {
  OnGl([](eng::EngineTestScope& engine, BgCtrl_St05& script, const BackgroundRig& rig) {
    script.StartBackground(0);
    engine.Frames(30);
    flight_checks::StillDrifts();
    BgCameraMoveController* move = script.bgCamMove.Get();
    move->startMove = false;
    script.SetEnabled(false);
    eng::Transform* t = move->GetTransform();
    eng::Transform* side = script.camHorizontalMoveRoot.Get();
    const float start = move->loopPosStart, end = move->loopPosEnd;
    struct Place {
      float x;
      const char* shot;
    };
    for (const Place& place :
         {Place{side->GetLocalPosition().x, "qv_bg_st05.png"}, Place{0.0f, "qv_bg_st05_stairs.png"}}) {
      SCOPED_TRACE(place.shot);
      side->SetLocalPosition({place.x, 0.0f, 0.0f});
      const eng::Vec3 p = t->GetLocalPosition();
      t->SetLocalPosition({p.x, p.y, end});
      const std::vector<std::uint8_t> atEnd = flight_checks::Frame(engine, rig);
      t->SetLocalPosition({p.x, p.y, start});
      const std::vector<std::uint8_t> atStart = flight_checks::Frame(engine, rig);
      Save(atStart, place.shot);
      EXPECT_LE(flight_checks::WorstDifference(atEnd, atStart), 2) << "the loop jumps";
      t->SetLocalPosition({p.x, p.y, start + (end - start) / 3.0f});
      EXPECT_GT(flight_checks::WorstDifference(flight_checks::Frame(engine, rig), atStart), 8);
      ExpectUnderTheBullets(atStart, place.shot);
    }
  });
}

// The share of pixels in which some channel differs by more than `by`.
double ShareDiffering(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int by) {
  std::size_t differing = 0, pixels = 0;
  for (std::size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4, ++pixels) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (std::abs(int(a[i + c]) - int(b[i + c])) > by) {
        ++differing;
        break;
      }
    }
  }
  return pixels ? double(differing) / double(pixels) : 0.0;
}

// The fog at its thickest and the gate once it has cleared stay under the
// same bound; the fog hides most of what lies behind it.
TEST(BackgroundScenes, StageFivesFogAndGateStayDarkUnderTheBullets) {
  OnGl([](eng::EngineTestScope& engine, BgCtrl_St05& script, const BackgroundRig& rig) {
    // 3 s of fading in, then 2 s of fading out after the move.
    script.StartBackground(script.p1ShowFogAtFrame - 1);
    engine.Frames(185);
    // Held still, so the frames with and without the fog differ by the fog
    // alone (a flying camera alone changes them by more than a missing fog).
    script.bgCamMove->startMove = false;
    flight_checks::StillDrifts();
    const std::vector<std::uint8_t> fog = flight_checks::Frame(engine, rig);
    Save(fog, "qv_bg_st05_fog.png");
    ExpectUnderTheBullets(fog, "fog");
    script.fogFadeGroup->GetGameObject()->SetActive(false);
    const std::vector<std::uint8_t> clear = flight_checks::Frame(engine, rig);
    EXPECT_GT(ShareDiffering(fog, clear, 8), 0.5) << "the fog hides little or nothing";
    script.fogFadeGroup->GetGameObject()->SetActive(true);

    script.StartBackground(script.p2AtFrame - 1);
    engine.Frames(125);
    const std::vector<std::uint8_t> gate = flight_checks::Frame(engine, rig);
    Save(gate, "qv_bg_st05_gate.png");
    ExpectUnderTheBullets(gate, "gate");
    EXPECT_GT(flight_checks::WorstDifference(gate, fog), 16);
  });
}

}  // namespace
}  // namespace qv
