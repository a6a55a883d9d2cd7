/*
 * Checks the two magic circles and the boss helpers that switch effects on by looking below a boss
 * object. The fixtures build small object trees by hand and wire the component fields. Most tests
 * then drive time through Step, so the expected numbers follow from exact durations; the pause
 * test runs engine frames instead. Show puts a circle into Begin at zero size, and steps carry it
 * through growth into Update, where the pulse or tilt runs. An EngineTestScope has to come before
 * the fixture in each test, because the fixture creates game objects.
 */
#include "presentation/magic_circle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_system.h"
#include "engine/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "stg/base_object.h"

namespace qv {
namespace {

// The sprite is a child of the circle's object and has unequal colour channels, so a test can tell
// an alpha change from a change of the whole colour.
struct QvnFixture {
  QvnFixture() {
    eng::GameObject* go = eng::GameObject::Create("circle");
    eng::GameObject* sprite = eng::GameObject::Create("sprite");
    sprite->GetTransform()->SetParent(go->GetTransform(), false);
    renderer = sprite->AddComponent<eng::SpriteRenderer>();
    renderer->SetColor({0.9f, 0.5f, 0.7f, 1.0f});
    circle = go->AddComponent<MagicCircle_Qvn>();
    circle->spRenderer = renderer;
  }
  eng::SpriteRenderer* renderer;
  MagicCircle_Qvn* circle;
};

TEST(MagicCircle_Qvn, GrowsOverASecondThenPulsesScaleEveryTwoAndAlphaEveryThreeSeconds) {
  eng::EngineTestScope engine;
  QvnFixture f;
  f.circle->Show();
  EXPECT_EQ(f.circle->Scale(), 0.0f);
  // 0.686 is 0.098 + 0.588, the top of the alpha pulse, so the circle grows at full alpha and the
  // pulse can start without a jump.
  EXPECT_FLOAT_EQ(f.circle->Alpha(), 0.686f);
  f.circle->Step(0.5f);
  // Growth follows a quarter sine wave over one second: halfway is sin 45 degrees = 0.7071, times
  // 1.477 gives about 1.044.
  EXPECT_NEAR(f.circle->Scale(), std::sin(3.14159265f / 4.0f) * 1.477f, 1e-5f);
  EXPECT_NEAR(f.circle->Spin(), -68.75f * 0.5f, 1e-4f);
  f.circle->Step(0.5f);
  EXPECT_EQ(f.circle->GetState(), MagicCircleBase::State::Update);
  // The full size equals the scale pulse at phase 0, 1 + 0.477, so growth hands over to the pulse
  // smoothly.
  EXPECT_NEAR(f.circle->Scale(), 1.477f, 1e-5f);
  // Pulse phase in degrees, 60 a second: scale 1 + 0.477 (0.5 + 0.5 cos 3p), alpha 0.098 + 0.588 (0.5 + 0.5 cos 2p).
  struct Row {
    float after;
    float scale;
    float alpha;
  } rows[] = {{1.0f, 1.0f, 0.098f + 0.588f * 0.25f},    // p 60: cos 180 = -1, cos 120 = -0.5
              {1.0f, 1.477f, 0.098f + 0.588f * 0.25f},  // p 120: cos 360, cos 240
              {1.0f, 1.0f, 0.686f}};                    // p 180: cos 540, cos 360
  // The steps add up, so each row depends on those before it and the order matters.
  for (const Row& r : rows) {
    f.circle->Step(r.after);
    EXPECT_NEAR(f.circle->Scale(), r.scale, 1e-4f);
    EXPECT_NEAR(f.circle->Alpha(), r.alpha, 1e-4f);
    EXPECT_NEAR(f.renderer->GetColor().a, r.alpha, 1e-4f);
    // Red keeps the fixture's value: the pulse may write alpha but must leave the tint alone.
    EXPECT_FLOAT_EQ(f.renderer->GetColor().r, 0.9f);
    EXPECT_NEAR(f.renderer->GetTransform()->GetLocalScale().x, r.scale, 1e-4f);
  }
}

TEST(MagicCircle_Qvn, ShownWhilePausedStaysAtZeroScaleAndASecondShowRestarts) {
  eng::EngineTestScope engine;
  QvnFixture f;
  // Time stops before Show, so the five frames below add nothing to the growth.
  eng::Time::SetTimeScale(0.0f);
  f.circle->Show();
  engine.Frames(5);
  EXPECT_EQ(f.circle->Scale(), 0.0f);
  eng::Time::SetTimeScale(1.0f);
  // 90 frames are 1.5 s, past the one second of growth.
  engine.Frames(90);
  EXPECT_EQ(f.circle->GetState(), MagicCircleBase::State::Update);
  f.circle->Show();
  EXPECT_EQ(f.circle->GetState(), MagicCircleBase::State::Begin);
  EXPECT_EQ(f.circle->Scale(), 0.0f);
}

// Nests circle, root, scale and sprite: the tilt turns root while growth scales the object below
// it, so each can be checked on its own transform.
struct TiltFixture {
  TiltFixture() {
    go = eng::GameObject::Create("circle");
    root = eng::GameObject::Create("root");
    root->GetTransform()->SetParent(go->GetTransform(), false);
    scale = eng::GameObject::Create("scale");
    scale->GetTransform()->SetParent(root->GetTransform(), false);
    eng::GameObject* sprite = eng::GameObject::Create("sprite");
    sprite->GetTransform()->SetParent(scale->GetTransform(), false);
    circle = go->AddComponent<MagicCircle>();
    circle->root = root->GetTransform();
    circle->scaleRoot = scale->GetTransform();
    circle->spRenderer = sprite->AddComponent<eng::SpriteRenderer>();
    circle->rootRotate_TransitionSpeed = 3.14159265f;  // half a breath a second
    circle->rootRotate_speed = 90.0f;
    circle->rootRotate_dist = 10.0f;
    circle->rootRotate_radius = 5.0f;
  }
  eng::GameObject *go, *root, *scale;
  MagicCircle* circle;
};

TEST(MagicCircle, ZeroGrowthTimeIsFullSizeOnTheFirstFrameThenTheTiltBreathes) {
  eng::EngineTestScope engine;
  TiltFixture f;
  f.circle->beginScaleDuration = 0.0f;
  f.circle->Show();
  // Growth covers x and y; z stays 1 even at zero size.
  EXPECT_EQ(f.scale->GetTransform()->GetLocalScale(), eng::Vec3(0, 0, 1));
  f.circle->Step(1.0f / 60.0f);
  EXPECT_EQ(f.scale->GetTransform()->GetLocalScale(), eng::Vec3(1, 1, 1));
  EXPECT_EQ(f.circle->GetState(), MagicCircleBase::State::Update);
  // The weight comes out at 1 after exactly one second here, so the growing frame before it did
  // not advance the tilt phase.
  f.circle->Step(1.0f);  // phase pi: full tilt
  EXPECT_NEAR(f.circle->TiltWeight(), 1.0f, 1e-5f);
  // Turning the z axis by root's rotation and measuring its angle from z gives the lean whatever
  // its direction. Full tilt is atan(5 / 10), about 26.6 degrees.
  const eng::Vec3 forward = f.root->GetTransform()->GetLocalRotation() * eng::Vec3(0, 0, 1);
  EXPECT_NEAR(std::atan2(std::hypot(forward.x, forward.y), forward.z), std::atan2(5.0f, 10.0f), 1e-3f);
  f.circle->Step(1.0f);  // phase 2 pi: flat again
  EXPECT_NEAR(f.circle->TiltWeight(), 0.0f, 1e-5f);
}

TEST(MagicCircle, ASecondShowWhileGrowingGoesOnAndOneAfterGrowingRestarts) {
  eng::EngineTestScope engine;
  TiltFixture f;
  f.circle->beginScaleDuration = 2.0f;
  f.circle->Show();
  f.circle->Step(1.0f);
  EXPECT_NEAR(f.circle->Growth(), 0.5f, 1e-5f);
  f.circle->Show();
  EXPECT_NEAR(f.circle->Growth(), 0.5f, 1e-5f);
  // 1 s + 1.5 s exceeds the 2 s duration, so growth is over and the next Show starts from zero.
  f.circle->Step(1.5f);
  EXPECT_EQ(f.circle->GetState(), MagicCircleBase::State::Update);
  f.circle->Show();
  EXPECT_EQ(f.circle->GetState(), MagicCircleBase::State::Begin);
  EXPECT_EQ(f.circle->Growth(), 0.0f);
}

class FakeBoss : public BaseObject {};

TEST(BossVisuals, FindTheCircleSpellCircleAndFireBelowTheBossAndSkipWhatIsMissing) {
  eng::EngineTestScope engine;
  eng::GameObject* bossGo = eng::GameObject::Create("boss");
  auto* boss = bossGo->AddComponent<FakeBoss>();
  BossVisuals::ShowMagicCircle(boss);  // nothing there: nothing happens
  BossVisuals::SetSpellCircle(boss, true);
  BossVisuals::SetBackFire(boss, true);
  BossVisuals::ShowMagicCircle(nullptr);

  QvnFixture circle;
  circle.circle->GetTransform()->SetParent(bossGo->GetTransform(), false);
  // Hidden on purpose: the helper has to find an inactive child and activate it before the growth
  // can be seen.
  circle.circle->GetGameObject()->SetActive(false);
  eng::GameObject* sc = eng::GameObject::Create("sc");
  sc->GetTransform()->SetParent(bossGo->GetTransform(), false);
  auto* scCircle = sc->AddComponent<SCCircle>();
  auto controller = std::make_shared<eng::AnimatorController>();
  eng::AnimatorState start;
  start.name = "start";
  // With a length of 2 s, the one second played below reads as a normalized time of 0.5.
  start.length = 2.0f;
  controller->layers.push_back({"Base", {start}, 0});
  auto* anim = sc->AddComponent<eng::Animator>();
  anim->SetController(controller);
  scCircle->anim = anim;
  sc->SetActive(false);
  eng::GameObject* fire = eng::GameObject::Create("fire");
  fire->GetTransform()->SetParent(bossGo->GetTransform(), false);
  auto* ps = fire->AddComponent<eng::ParticleSystem>();
  // Without play on awake, the playing state checked at the end can only come from SetBackFire.
  ps->Settings().playOnAwake = false;
  fire->AddComponent<BackFire>()->ps = ps;

  BossVisuals::ShowMagicCircle(boss);
  EXPECT_TRUE(circle.circle->GetGameObject()->ActiveSelf());
  EXPECT_EQ(circle.circle->GetState(), MagicCircleBase::State::Begin);
  BossVisuals::SetSpellCircle(boss, true);
  EXPECT_TRUE(sc->ActiveSelf());
  anim->Update(1.0f);
  EXPECT_NEAR(anim->GetCurrentNormalizedTime(0), 0.5, 1e-5);
  scCircle->Show();  // a second show starts the animation over
  EXPECT_NEAR(anim->GetCurrentNormalizedTime(0), 0.0, 1e-5);
  BossVisuals::SetSpellCircle(boss, false);
  EXPECT_FALSE(sc->ActiveSelf());
  BossVisuals::SetBackFire(boss, true);
  EXPECT_TRUE(ps->IsPlaying());
  BossVisuals::SetBackFire(boss, false);
  EXPECT_FALSE(ps->IsPlaying());
}

}  // namespace
}  // namespace qv
