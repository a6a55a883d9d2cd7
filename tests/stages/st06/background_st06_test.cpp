#include "stages/st06/background_st06.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/testing.h"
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

TEST(BgCtrl_St06, OnlyAStageStartedAtItsFirstFrameRaisesTheFirstCamera) {
  for (int start : {0, 10}) {
    eng::EngineTestScope engine;
    auto* script = eng::GameObject::Create("st06")->AddComponent<BgCtrl_St06>();
    eng::GameObject* root1 = eng::GameObject::Create("root1");
    script->camRoot1 = root1->GetTransform();
    script->bgCamera1 = ManualCamera("cam1");
    script->bgCamera2 = ManualCamera("cam2");
    eng::GameObject* sky2 = eng::GameObject::Create("sky2");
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
    EXPECT_FALSE(script->IsRaisingCamera());
    EXPECT_TRUE(script->bgCamera2->IsAttached());
    EXPECT_TRUE(sky2->ActiveSelf());
  }
}

// Loads the scene through the manager, as a stage load does; its script, or
// null (with a failure).
BgCtrl_St06* Load(eng::EngineTestScope& engine) {
  RegisterBackgroundTypes();
  StageTable::RegisterAll();
  auto* manager = eng::GameObject::Create("manager")->AddComponent<BackgroundManager>();
  bool done = false;
  manager->LoadBackgroundScene("BG_St06", [&] { done = true; });
  EXPECT_TRUE(engine.FramesUntil([&] { return done; }, 10));
  engine.Frame();
  auto* script = dynamic_cast<BgCtrl_St06*>(GameContext::backgroundScript.Get());
  EXPECT_NE(script, nullptr) << "BG_St06 has no script of its own";
  return script;
}

eng::Camera* CameraOf(const eng::Ref<BackgroundCamera>& c) { return c->GetGameObject()->GetComponent<eng::Camera>(); }

// A mask the script fades, hidden as after the stage's start.
BackgroundMask* Mask() {
  eng::GameObject* go = eng::GameObject::Create("mask");
  go->AddComponent<eng::SpriteRenderer>();
  auto* mask = go->AddComponent<BackgroundMask>();
  mask->HideNow();
  return mask;
}

TEST(BackgroundScenes, StageSixLoadsItsTwoCamerasCloudsSparklesAndSkiesWithoutAMissingLine) {
  eng::LogCapture log(eng::LogLevel::Warning);
  eng::EngineTestScope engine;
  BackgroundRig rig(384.0f, 448.0f);
  BgCtrl_St06* script = Load(engine);
  ASSERT_NE(script, nullptr);
  const std::pair<const char*, bool> refs[] = {
      {"bgCamera1", script->bgCamera1.Get() != nullptr}, {"bgCamera2", script->bgCamera2.Get() != nullptr},
      {"camRoot1", script->camRoot1.Get() != nullptr},   {"camRoot2", script->camRoot2.Get() != nullptr},
      {"cloudObj", script->cloudObj.Get() != nullptr},   {"eff_particle", script->eff_particle.Get() != nullptr},
      {"skyObj1", script->skyObj1.Get() != nullptr},     {"skyObj2", script->skyObj2.Get() != nullptr}};
  for (const auto& [field, set] : refs) ASSERT_TRUE(set) << field;
  // Each camera rides its root, both off until the script attaches one, and
  // they are distinct: the switch is a real cut.
  EXPECT_NE(script->bgCamera1.Get(), script->bgCamera2.Get());
  EXPECT_TRUE(script->bgCamera1->GetTransform()->IsChildOf(script->camRoot1.Get()));
  EXPECT_TRUE(script->bgCamera2->GetTransform()->IsChildOf(script->camRoot2.Get()));
  EXPECT_FALSE(CameraOf(script->bgCamera1)->IsEnabled());
  EXPECT_FALSE(CameraOf(script->bgCamera2)->IsEnabled());
  // The second root starts below the height its rise ends at.
  EXPECT_LT(script->camRoot2->GetLocalPosition().y, 2.0f);
  EXPECT_EQ(script->camRoot1->GetLocalPosition().y, 0.0f);
  // The clouds and the first sky show, the second waits; the sparkles wait
  // too, drawn from their own sprite into the background only.
  EXPECT_TRUE(script->cloudObj->ActiveInHierarchy());
  EXPECT_TRUE(script->skyObj1->ActiveInHierarchy());
  EXPECT_FALSE(script->skyObj2->ActiveSelf());
  eng::ParticleSystem* ps = script->eff_particle.Get();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0);
  auto* sparkles = ps->GetGameObject()->GetComponent<eng::ParticleSystemRenderer>();
  ASSERT_NE(sparkles, nullptr);
  EXPECT_EQ(sparkles->GetSprite(), eng::Resources::Load<eng::Sprite>("Sprites/Backgrounds/St06/sparkle"));
  EXPECT_EQ(sparkles->GetRenderLayer(), kBackgroundRenderLayer);
  // They rise with the second camera.
  EXPECT_TRUE(ps->GetTransform()->IsChildOf(script->camRoot2.Get()));
  // The moments fall in order.
  const std::vector<int> moments = {0,
                                    script->p1MaskFadeInAtFrame,
                                    script->p2AtFrame,
                                    script->p2PlayEffAtFrame,
                                    script->p2CameraMoveUpAtFrame,
                                    script->p2MaskFadeInAtFrame,
                                    script->p3AtFrame};
  for (std::size_t i = 1; i < moments.size(); ++i) EXPECT_LT(moments[i - 1], moments[i]) << i;
  // The mask covers each cut: a 2 s fade-in ends by its switch.
  EXPECT_GE(script->p2AtFrame - script->p1MaskFadeInAtFrame, 120);
  EXPECT_GE(script->p3AtFrame - script->p2MaskFadeInAtFrame, 120);
  // The sea of clouds, its higher deck, the wisps and the haze draw in the
  // stacked ground's one pass, the deck and the wisps drifting.
  script->skyObj2->SetActive(true);
  flight_checks::ExpectStackedGround(
      engine, "St06",
      {{"_MainTex", "cloud_sea"}, {"_CanopyTex", "cloud_deck"}, {"_MistTex", "mist"}, {"_FogTex", "dawn_haze"}},
      {"_CanopyTex", "_MistTex"});
  // The climb: the wall of cloud and the clouds before it pass down (their
  // pictures move up their quads), the nearer faster.
  eng::GameObject* nearClouds = eng::FindGameObject("cloud_near");
  ASSERT_NE(nearClouds, nullptr);
  EXPECT_TRUE(nearClouds->GetTransform()->IsChildOf(script->cloudObj->GetTransform()));
  eng::Material* wall = script->skyObj1->GetComponent<eng::MeshRenderer>()->GetSharedMaterial();
  eng::Material* near = nearClouds->GetComponent<eng::MeshRenderer>()->GetSharedMaterial();
  const float wall0 = wall->GetTextureOffset("_MainTex").y, near0 = near->GetTextureOffset("_MainTex").y;
  engine.Frames(5);
  EXPECT_GT(wall->GetTextureOffset("_MainTex").y, wall0);
  EXPECT_GT(near->GetTextureOffset("_MainTex").y - near0, wall->GetTextureOffset("_MainTex").y - wall0);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning) + log.Count(eng::LogLevel::Error), 0) << [&] {
    std::string all;
    for (const std::string& l : log.Lines()) all += l + "\n";
    return all;
  }();
}

// The scene's own frames from a start at 0: the first camera rises and
// settles; the cut to the second camera under the full mask; the sparkles
// start and the camera climbs; the clouds go and the second sky shows under
// the full mask, the sparkles stopped and gone.
TEST(BackgroundScenes, StageSixsPhasesRunOnTheScenesOwnFramesUnderTheMask) {
  eng::EngineTestScope engine;
  BackgroundRig rig(384.0f, 448.0f);
  BackgroundMask* mask = Mask();
  BgCtrl_St06* script = Load(engine);
  ASSERT_NE(script, nullptr);
  eng::Transform* root1 = script->camRoot1.Get();
  eng::Transform* root2 = script->camRoot2.Get();
  eng::ParticleSystem* ps = script->eff_particle.Get();
  // Runs engine frames (each one step of the script) up to step n.
  auto runTo = [&](int n) {
    while (script->Counter() < n) engine.Frame();
  };
  script->StartBackground(0);
  EXPECT_TRUE(script->bgCamera1->IsAttached());
  EXPECT_EQ(CameraOf(script->bgCamera1)->GetTargetTexture(), rig.renderer->GetTexture());
  runTo(30);
  EXPECT_TRUE(script->IsRaisingCamera());
  EXPECT_GT(root1->GetLocalPosition().y, 0.0f);
  runTo(370);
  EXPECT_FALSE(script->IsRaisingCamera());
  EXPECT_FLOAT_EQ(root1->GetLocalPosition().y, 9.8f);

  runTo(script->p2AtFrame - 1);
  EXPECT_EQ(script->GetPhase(), BgCtrl_St06::Phase::P1);
  EXPECT_FLOAT_EQ(mask->GetAlpha(), 1.0f) << "the cut would show";
  runTo(script->p2AtFrame);
  EXPECT_EQ(script->GetPhase(), BgCtrl_St06::Phase::P2);
  EXPECT_FALSE(script->bgCamera1->IsAttached());
  EXPECT_TRUE(script->bgCamera2->IsAttached());
  EXPECT_EQ(CameraOf(script->bgCamera2)->GetTargetTexture(), rig.renderer->GetTexture());
  EXPECT_FALSE(CameraOf(script->bgCamera1)->IsEnabled());

  runTo(script->p2PlayEffAtFrame - 1);
  EXPECT_FALSE(ps->IsPlaying());
  runTo(script->p2PlayEffAtFrame + 120);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_GT(ps->ParticleCount(), 10);
  EXPECT_LT(mask->GetAlpha(), 0.01f) << "the mask stays over the climb";

  const float y2 = root2->GetLocalPosition().y;
  runTo(script->p2CameraMoveUpAtFrame - 1);
  EXPECT_EQ(root2->GetLocalPosition().y, y2);
  runTo(script->p2CameraMoveUpAtFrame + 30);
  EXPECT_TRUE(script->IsRaisingCamera());
  EXPECT_GT(root2->GetLocalPosition().y, y2);
  runTo(script->p2CameraMoveUpAtFrame + 250);
  EXPECT_FLOAT_EQ(root2->GetLocalPosition().y, 2.0f);

  runTo(script->p3AtFrame - 1);
  EXPECT_FLOAT_EQ(mask->GetAlpha(), 1.0f) << "the clouds would vanish in sight";
  EXPECT_TRUE(script->cloudObj->ActiveSelf());
  runTo(script->p3AtFrame);
  EXPECT_EQ(script->GetPhase(), BgCtrl_St06::Phase::P3);
  EXPECT_FALSE(script->cloudObj->ActiveSelf());
  EXPECT_FALSE(script->skyObj1->ActiveSelf());
  EXPECT_TRUE(script->skyObj2->ActiveSelf());
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(script->bgCamera2->IsAttached());
  runTo(script->p3AtFrame + 60);
  EXPECT_EQ(ps->ParticleCount(), 0) << "the sparkles came back";
  EXPECT_LT(mask->GetAlpha(), 1.0f);
}

// A start past the cut (a practice start late in the stage) keeps the first
// camera, never raised, over the fortress to the end: the later moments are
// checked only in their own phase.
TEST(BackgroundScenes, StageSixStartedPastTheCutStaysOverTheFortress) {
  eng::EngineTestScope engine;
  BackgroundRig rig(384.0f, 448.0f);
  BgCtrl_St06* script = Load(engine);
  ASSERT_NE(script, nullptr);
  script->StartBackground(script->p2AtFrame + 1);
  engine.Frames(5);
  while (script->Counter() < script->p3AtFrame + 10) script->Step();
  EXPECT_EQ(script->GetPhase(), BgCtrl_St06::Phase::P1);
  EXPECT_TRUE(script->bgCamera1->IsAttached());
  EXPECT_FALSE(script->bgCamera2->IsAttached());
  EXPECT_EQ(script->camRoot1->GetLocalPosition().y, 0.0f);
  EXPECT_FALSE(script->eff_particle->IsPlaying());
  EXPECT_FALSE(script->skyObj2->ActiveSelf());
}

// Runs body on a fresh engine with the OpenGL backend and the scene loaded
// (skipped without an OpenGL 3.3 context).
void OnGl(const std::function<void(eng::EngineTestScope&, BgCtrl_St06&, const BackgroundRig&)>& body) {
  auto& gl = eng::testing::GlTestWindow::Get(540, 960);
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  eng::EngineTestScope engine;
  eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
  {
    BackgroundRig rig(384.0f, 448.0f);
    if (BgCtrl_St06* script = Load(engine)) body(engine, *script, rig);
  }
  eng::Renderer::Instance().SetBackend(nullptr);
}

void Save(const std::vector<std::uint8_t>& frame, const char* name) {
  eng::Texture("shot", 384, 448, frame).SavePng(eng::testing::ShotPath(name));
}

// How a view may look where the bullets fly: its brightest and most
// coloured pixels (99th percentile) and its median brightness at least.
struct Bounds {
  int brightest, mostColour, darkest;
};

void ExpectUnderTheBullets(const std::vector<std::uint8_t>& px, const Bounds& b, const char* view) {
  const flight_checks::Tones most = flight_checks::TonesAt(px, 0.99);
  EXPECT_LE(most.brightness, b.brightest) << view << ": too bright for bullets to read over";
  EXPECT_LE(most.colour, b.mostColour) << view << ": too colourful for bullets to read over";
  EXPECT_GE(flight_checks::TonesAt(px, 0.5).brightness, b.darkest) << view << ": black, a layer is missing";
  int white = 0;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) white += std::min({px[i], px[i + 1], px[i + 2]}) > 200;
  EXPECT_LT(white, 384 * 448 / 400) << view << ": white patches";
}

// The share of a frame's pixels showing the camera's clear colour: a gap in
// the scenery (the test clears to a colour the scenery never has).
double Bare(const std::vector<std::uint8_t>& px, const eng::Ref<BackgroundCamera>& cam) {
  const eng::Color clear = CameraOf(cam)->GetBackgroundColor();
  const int want[3] = {int(std::lround(clear.r * 255)), int(std::lround(clear.g * 255)),
                       int(std::lround(clear.b * 255))};
  std::size_t bare = 0;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4)
    bare += std::abs(px[i] - want[0]) <= 1 && std::abs(px[i + 1] - want[1]) <= 1 && std::abs(px[i + 2] - want[2]) <= 1;
  return px.empty() ? 1.0 : double(bare) / double(px.size() / 4);
}

// On OpenGL, each moment of the stage: the wall at the start, the
// battlements once the camera has risen, the climb among the sparkles, and
// the dawn over the sea of clouds; each a real picture, different from the
// one before, and dark and muted enough for the bullets.
TEST(BackgroundScenes, StageSixsViewsDifferFromMomentToMomentAndStayUnderTheBullets) {
  OnGl([](eng::EngineTestScope& engine, BgCtrl_St06& script, const BackgroundRig& rig) {
    for (const eng::Ref<BackgroundCamera>& cam : {script.bgCamera1, script.bgCamera2})
      CameraOf(cam)->SetBackgroundColor(eng::Color(1.0f, 0.0f, 1.0f, 1.0f));
    script.StartBackground(0);
    const std::vector<std::uint8_t> walls = flight_checks::Frame(engine, rig);
    Save(walls, "qv_bg_st06_walls.png");
    ExpectUnderTheBullets(walls, {110, 48, 20}, "walls");
    // The sky stands only where the wall and towers leave it in sight:
    // nothing bare at any height of the rise.
    EXPECT_LT(Bare(walls, script.bgCamera1), 0.001) << "walls";
    while (script.Counter() < 180) engine.Frame();
    EXPECT_LT(Bare(flight_checks::Frame(engine, rig), script.bgCamera1), 0.001) << "halfway up";
    while (script.Counter() < 400) engine.Frame();
    const std::vector<std::uint8_t> top = flight_checks::Frame(engine, rig);
    Save(top, "qv_bg_st06_battlements.png");
    ExpectUnderTheBullets(top, {110, 48, 12}, "battlements");
    EXPECT_LT(Bare(top, script.bgCamera1), 0.001) << "battlements";
    EXPECT_GT(flight_checks::WorstDifference(walls, top), 32) << "the camera did not rise";

    // The climb, a while after the sparkles start; then the same frame with
    // them cleared: they show.
    while (script.Counter() < script.p2AtFrame) script.Step();
    while (script.Counter() < script.p2PlayEffAtFrame + 300) engine.Frame();
    flight_checks::StillDrifts();
    script.eff_particle->Pause();
    const std::vector<std::uint8_t> climb = flight_checks::Frame(engine, rig);
    Save(climb, "qv_bg_st06_climb.png");
    ExpectUnderTheBullets(climb, {110, 48, 20}, "climb");
    EXPECT_LT(Bare(climb, script.bgCamera2), 0.001) << "climb";
    script.eff_particle->Clear();
    EXPECT_GT(flight_checks::WorstDifference(flight_checks::Frame(engine, rig), climb), 24) << "no sparkles seen";
    script.eff_particle->Play();

    while (script.Counter() < script.p3AtFrame) script.Step();
    engine.Frames(30);
    const std::vector<std::uint8_t> dawn = flight_checks::Frame(engine, rig);
    Save(dawn, "qv_bg_st06_dawn.png");
    ExpectUnderTheBullets(dawn, {130, 72, 30}, "dawn");
    EXPECT_LT(Bare(dawn, script.bgCamera2), 0.001) << "dawn";
    EXPECT_GT(flight_checks::WorstDifference(climb, dawn), 48);
  });
}

}  // namespace
}  // namespace qv
