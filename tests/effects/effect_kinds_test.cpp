/*
 * Runs each effect kind step by step and pins the exact step on which something appears, changes
 * or ends. Most tests build an object with Make, set fields, call Start and then drive the effect
 * with Tick; no engine frames are run, so a step count is simply the number of Tick calls. The
 * fixture clears the shared game state first, which leaves effects without a player or a factory.
 * An effect may therefore be destroyed by its own last step, so tests that tick up to the end hold
 * it through a Ref.
 */
#include "effects/effect_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_plane.h"

namespace qv {
namespace {

// An effect on a bare object with a sprite renderer, initialised. Without an
// effect factory an ended effect destroys itself, which the Ref sees.
template <class T>
T* Make(const char* name = "effect") {
  eng::GameObject* go = eng::GameObject::Create(name);
  // Added before the effect, so that the renderer is already there when the effect is created and
  // initialised.
  go->AddComponent<eng::SpriteRenderer>();
  return go->AddComponent<T>();
}

// Kept apart from Make so that a test can set colours, text and durations in between; Initialize
// and Spawn then see them.
template <class T>
void Start(T* e) {
  e->Initialize();
  e->Spawn();
}

// Ticks until the effect ends; the number of the step it ended in, or -1.
template <class T>
int StepsToEnd(T* e, int max = 400) {
  // The effect can be destroyed inside Tick, which would leave the raw pointer dangling. The Ref
  // turns null instead, so it is tested before IsSpawned is called through it.
  eng::Ref<T> ref(e);
  // Steps count from 1 and from this call, not from the spawn. A test that has already ticked the
  // effect must add its own steps.
  for (int step = 1; step <= max; ++step) {
    ref->Tick();
    if (!ref.Get() || !ref->IsSpawned()) return step;
  }
  return -1;
}

// gtest builds a new fixture for each test, so the engine scope is created before SetUp and lasts
// until after TearDown. The statics outlive both, so SetUp clears them, and the buff query is
// cleared again afterwards.
class EffectKinds : public ::testing::Test {
 protected:
  eng::EngineTestScope engine;
  void SetUp() override {
    GameContext::player.Reset();
    GameContext::effectFactory = nullptr;
    StarBuffProbe::query = nullptr;
  }
  void TearDown() override { StarBuffProbe::query = nullptr; }
};

TEST_F(EffectKinds, StarFieldWashSpawnedAfterTheBuffFadesOutFromItsBaseAlpha) {
  auto* e = Make<PlayerStarFieldBgEffect>();
  e->GetComponent<eng::SpriteRenderer>()->SetColor({1, 1, 1, 0.5f});  // the template's alpha: the base of the fade
  e->SetColorType(2);
  Start(e);
  EXPECT_FLOAT_EQ(e->GetAlpha(), 0.0f);
  eng::Ref<PlayerStarFieldBgEffect> ref(e);
  e->Tick();  // no plane: the buff is over
  EXPECT_EQ(e->State(), StarFieldBgState::FadeOut);
  EXPECT_FLOAT_EQ(e->GetAlpha(), 0.0f);  // nothing changes on the switching step
  e->Tick();
  // The fade falls by 1/25 of the base per step and starts from the full base, not from the
  // current 0: 0.5 x (1 - 1/25) = 0.48.
  EXPECT_NEAR(e->GetAlpha(), 0.5f * 0.96f, 1e-6f);
  EXPECT_NEAR(e->GetColor().g, 40.0f / 255.0f, 1e-6f);
  // Step 1 only switched the state, so steps 2 to 26 are the 25 fading steps. The effect is still
  // spawned at alpha 0 and ends one step later.
  for (int step = 3; step <= 26; ++step) e->Tick();
  EXPECT_NEAR(e->GetAlpha(), 0.0f, 1e-6f);
  ASSERT_TRUE(ref->IsSpawned());
  e->Tick();  // step 27
  EXPECT_TRUE(!ref.Get() || !ref->IsSpawned());
}

TEST_F(EffectKinds, StarFieldWashFadesInWhileTheBuffRuns) {
  // A live plane is needed for "buff running"; without one the wash fades out
  // at once, which the case above covers. Here only the colour rule:
  // a type outside 1..3 keeps the colour a pooled instance had.
  struct Case {
    std::int32_t type;
    // The order of the rows matters: types 0 and 4 expect blue only because type 3 ran before them
    // on the same instance.
    float r, g, b;
  } cases[] = {{1, 40 / 255.f, 0, 0}, {3, 0, 0, 40 / 255.f}, {0, 0, 0, 40 / 255.f}, {4, 0, 0, 40 / 255.f}};
  auto* e = Make<PlayerStarFieldBgEffect>();
  e->Initialize();
  for (const Case& c : cases) {
    e->SetColorType(c.type);
    e->Spawn();
    const eng::Color got = e->GetColor();
    EXPECT_NEAR(got.r, c.r, 1e-6f) << c.type;
    EXPECT_NEAR(got.g, c.g, 1e-6f) << c.type;
    EXPECT_NEAR(got.b, c.b, 1e-6f) << c.type;
    // Ends this use of the instance so that the next row can spawn it again with its old colour
    // still in it.
    e->Despawn();
  }
}

TEST_F(EffectKinds, BonusNumberRaisesCharactersInTurnAndEndsTwoStepsAfterTheLast) {
  auto* e = Make<ScoreBonusNumberEffect>();
  e->SetText("5120000");
  Start(e);
  ASSERT_EQ(e->Records().size(), 7u);
  // Characters start five frames apart, so the seventh starts at 6 x 5 = 30.
  EXPECT_EQ(e->Records()[6].startFrame, 30);
  eng::Ref<ScoreBonusNumberEffect> ref(e);
  int clearedAt = -1;
  // The last character is done on step 151, the effect stops running on step 152 and ends on step
  // 153. The loop stops at 152 so that the state just before the end can be checked.
  for (int step = 1; step <= 152; ++step) {
    e->Tick();
    if (step == 29) {
      EXPECT_FLOAT_EQ(e->Records()[6].alpha, 0.0f);
    }  // not started: invisible
    if (step == 40) {
      EXPECT_GT(e->Records()[6].alpha, 0.0f);
    }
    if (step == 151) {
      EXPECT_TRUE(e->Records()[6].done);
    }
    if (step == 150) {
      EXPECT_FALSE(e->Records()[6].done);
    }
    // Keeps the first step on which the effect was not running; the test on clearedAt stops later
    // steps from overwriting it.
    if (!e->IsRunning() && clearedAt < 0) clearedAt = step;
  }
  EXPECT_EQ(clearedAt, 152);
  ASSERT_TRUE(ref->IsSpawned());
  e->Tick();
  EXPECT_TRUE(!ref.Get() || !ref->IsSpawned());
}

TEST_F(EffectKinds, BonusNumberWithEmptyTextEndsOnItsFirstStep) {
  auto* e = Make<ScoreBonusNumberEffect>();
  // No text was set, so there are no records to wait for and the first step already ends the
  // effect.
  Start(e);
  EXPECT_TRUE(e->Records().empty());
  EXPECT_EQ(StepsToEnd(e), 1);
}

TEST_F(EffectKinds, BonusNumberModifierLiftsAndFadesEachCharacterQuad) {
  eng::GameObject* go = eng::GameObject::Create("bonus");
  go->AddComponent<eng::SpriteRenderer>();
  auto* label = go->AddComponent<eng::Text>();
  auto* e = go->AddComponent<ScoreBonusNumberEffect>();
  e->lb_score = label;
  // The label gets its rectangle before the text is set and the effect starts, so there are quads
  // to measure and move.
  label->Mesh().SetRect({-100.0f, -25.0f, 200.0f, 50.0f});
  // Both curves are flat at 1, so the result does not depend on how far a character has got: full
  // alpha and the full lift of 8 units from the first step on.
  e->alphaCurve = eng::AnimationCurve::Linear(0, 1, 1, 1);
  e->moveYCurve = eng::AnimationCurve::Linear(0, 1, 1, 1);
  e->SetText("12");
  Start(e);
  // Taken after Start and before the first step, so the difference below is only what the effect
  // itself added.
  std::vector<float> before;
  for (const eng::TextQuad& q : label->Mesh().Quads()) before.push_back(q.v[0].position.y);
  ASSERT_EQ(before.size(), 2u);
  e->Tick();  // first character started, the second waits 5 frames
  // Fetched again after the step, because the quads are read as the effect left them.
  const auto& quads = label->Mesh().Quads();
  EXPECT_NEAR(quads[0].v[0].position.y - before[0], 8.0f, 1e-4f);
  EXPECT_FLOAT_EQ(quads[0].v[0].color.a, 1.0f);
  EXPECT_FLOAT_EQ(quads[1].v[0].color.a, 0.0f);
}

TEST_F(EffectKinds, ItemLineSitsOnTheCollectionLineAndPulsesFiveTimes) {
  auto* e = Make<ItemGetBorderLineEffect>();
  e->spRenderer = e->GetComponent<eng::SpriteRenderer>();
  e->minAlpha = 0.2f;
  // A position off the line on purpose: spawning must replace y with 96 and leave x and z alone.
  e->GetTransform()->SetPosition({12.0f, -150.0f, 3.0f});
  Start(e);
  const eng::Vec3 p = e->GetTransform()->GetPosition();
  EXPECT_FLOAT_EQ(p.y, 96.0f);
  EXPECT_FLOAT_EQ(p.x, 12.0f);
  EXPECT_FLOAT_EQ(p.z, 3.0f);
  EXPECT_FLOAT_EQ(e->spRenderer->GetColor().a, 0.2f);
  struct Case {
    int frame;
    float alpha;
  } cases[] = {{0, 0.2f}, {5, 0.6f}, {10, 1.0f}, {15, 0.6f}, {20, 0.2f}, {30, 1.0f}};
  // The pulse is a triangle that rises for 10 frames and falls for 10. Frame 5 gives 0.2 + 0.5 x
  // 0.8 = 0.6, and frame 30 is the second peak.
  for (const Case& c : cases)
    EXPECT_NEAR(ItemGetBorderLineEffect::PulseAlpha(c.frame, 10, 0.2f, 1.0f), c.alpha, 1e-6f) << c.frame;
  // Five pulses of 20 frames each make 100 steps.
  EXPECT_EQ(StepsToEnd(e), 100);
}

TEST_F(EffectKinds, HitSparkMovesAlongTheDirectionItsTypeChooses) {
  struct Case {
    HitMoveDirType type;
    float expectedDir;
  } cases[] = {{HitMoveDirType::None, 0.0f}, {HitMoveDirType::Bullet, 90.0f}, {HitMoveDirType::Custom, 180.0f}};
  for (const Case& c : cases) {
    auto* e = Make<MyBulletHitEffect>();
    // The three possible directions are 0, 90 and 180, all different, so the position after one
    // step shows which one was used.
    e->moveDir = 0.0f;
    e->moveSpeed = 2.0f;
    e->frameDuration = 5;
    e->customMoveDirType = c.type;
    e->SetCustomDirections(90.0f, 180.0f);
    Start(e);
    e->Tick();
    const eng::Vec3 p = e->GetTransform()->GetPosition();
    const float rad = c.expectedDir * 3.14159265f / 180.0f;
    EXPECT_NEAR(p.x, 2.0f * std::cos(rad), 1e-4f) << static_cast<int>(c.type);
    // The sine is negated because a positive angle turns towards negative y: 90 degrees at speed 2
    // moves to (0, -2).
    EXPECT_NEAR(p.y, -2.0f * std::sin(rad), 1e-4f) << static_cast<int>(c.type);
    EXPECT_EQ(StepsToEnd(e), 5);  // 6th step in all: frame > 5
  }
}

TEST_F(EffectKinds, ShieldRingGrowsToTwentySixTimesAndEndsAfterTwentyFiveSteps) {
  auto* e = Make<PlayerStarFieldDestroyBulletEffect>();
  Start(e);
  // Step 25 shows the full size with the alpha already at 0. The effect is still there and only
  // the next step ends it.
  for (int i = 0; i < 25; ++i) e->Tick();
  EXPECT_FLOAT_EQ(e->GetTransform()->GetLocalScale().x, 26.0f);
  EXPECT_NEAR(e->GetAlpha(), 0.0f, 1e-5f);
  EXPECT_EQ(StepsToEnd(e), 1);
}

TEST_F(EffectKinds, InverseCirclesGrowInTurnUpToTheirLimit) {
  eng::GameObject* go = eng::GameObject::Create("circles");
  // Makes a child with its own renderer, so each circle can be scaled separately from the effect's
  // object.
  auto mk = [&](const char* n) {
    eng::GameObject* c = eng::GameObject::Create(n);
    c->GetTransform()->SetParent(go->GetTransform(), false);
    return c->AddComponent<eng::SpriteRenderer>();
  };
  auto* start = mk("start");
  auto* around = mk("around");
  auto* end = mk("end");
  auto* e = go->AddComponent<ColorInverseCircleEffect>();
  e->circle_start = start;
  e->circles_around = {around};
  e->circle_end = end;
  e->lifeTime = 40;
  e->scaleSpeed = 1;
  e->aroundStartTime = 10;
  e->endStartTime = 20;
  e->maxScale = 25.0f;
  Start(e);
  EXPECT_FLOAT_EQ(start->GetTransform()->GetLocalScale().x, 0.0f);
  for (int i = 0; i < 20; ++i) e->Tick();
  EXPECT_FLOAT_EQ(start->GetTransform()->GetLocalScale().x, 20.0f);
  // A circle already has size 1 on its start step, so after 20 steps this one is at 20 - 10 + 1 =
  // 11 and the end circle, starting at 20, is at 1.
  EXPECT_FLOAT_EQ(around->GetTransform()->GetLocalScale().x, 11.0f);
  EXPECT_FLOAT_EQ(end->GetTransform()->GetLocalScale().x, 1.0f);
  for (int i = 0; i < 20; ++i) e->Tick();
  EXPECT_FLOAT_EQ(start->GetTransform()->GetLocalScale().x, 25.0f);  // clamped
  EXPECT_EQ(StepsToEnd(e), 1);
}

TEST_F(EffectKinds, BossSpawnShowsTheTriggerOnTheBossFrameAndHidesTheRootLater) {
  eng::GameObject* go = eng::GameObject::Create("boss_spawn");
  auto* info = go->AddComponent<EffectObjectInfoComponent>();
  // The lifetime is read from this component, not from a field of the effect.
  info->frameDuration = 80;
  eng::GameObject* root = eng::GameObject::Create("root");
  root->GetTransform()->SetParent(go->GetTransform(), false);
  eng::GameObject* trigger = eng::GameObject::Create("trigger");
  trigger->GetTransform()->SetParent(go->GetTransform(), false);
  auto* e = go->AddComponent<BossSpawnEffect>();
  e->root = root;
  e->triggerShowObj = trigger;
  e->triggerSpawnBossFrame = 40;
  // Root starts hidden and trigger starts visible, the reverse of what Start must leave, so both
  // checks below prove that it set them.
  root->SetActive(false);
  Start(e);
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_FALSE(trigger->ActiveSelf());
  for (int i = 0; i < 39; ++i) e->Tick();
  EXPECT_FALSE(trigger->ActiveSelf());
  e->Tick();
  EXPECT_TRUE(trigger->ActiveSelf());
  for (int i = 0; i < 29; ++i) e->Tick();
  EXPECT_TRUE(root->ActiveSelf());
  // This is step 70: the root is hidden 30 steps after the trigger was shown at 40. Eleven more
  // steps reach 81.
  e->Tick();
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_EQ(StepsToEnd(e), 11);  // frame 81 > 80
}

TEST_F(EffectKinds, StarFieldEndShattersTheFieldIntoOneHundredSixtyCells) {
  eng::GameObject* go = eng::GameObject::Create("starfield_end");
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  // Keeps the system from emitting by itself, so the 160 particles counted below come from the
  // effect.
  ps->Settings().playOnAwake = false;
  ps->Settings().startColor = eng::ParticleColor(eng::Color{1, 1, 1, 0.7f});
  auto* e = go->AddComponent<PlayerStarFieldEndEffect>();
  e->ps = ps;
  e->SetColorType(3);
  e->SetColorType(9);  // ignored
  Start(e);
  ASSERT_EQ(ps->ParticleCount(), 160);
  // Type 3 replaces the colour with blue but keeps the alpha of 0.7 from the particle settings.
  const eng::Color c = ps->Settings().startColor.a;
  EXPECT_FLOAT_EQ(c.b, 1.0f);
  EXPECT_FLOAT_EQ(c.r, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 0.7f);
  EXPECT_NEAR(ps->Particles()[0].position.x, -192.0f, 1e-4f);
  EXPECT_NEAR(ps->Particles()[0].position.y, 224.0f, 1e-4f);
  // The second particle lies one cell further in both directions, 38.4 to the right and 56 down.
  EXPECT_NEAR(ps->Particles()[1].position.x, -192.0f + 38.4f, 1e-4f);
  EXPECT_NEAR(ps->Particles()[1].position.y, 224.0f - 56.0f, 1e-4f);
  e->Tick();
  EXPECT_TRUE(e->IsSpawned());  // particles alive
  // The effect lasts as long as its particles, so clearing them makes the next step its last.
  ps->Stop(true, eng::ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(StepsToEnd(e), 1);
}

TEST_F(EffectKinds, TipsFollowTheirAlphaCurveOverTheirLife) {
  auto* e = Make<SpellCardBonusTipsEffect>();
  e->spRenderer = e->GetComponent<eng::SpriteRenderer>();
  e->lifeTime = 10;
  e->alphaAnimCurve = eng::AnimationCurve::Linear(0, 0, 1, 2);  // clamped above 0.5
  Start(e);
  EXPECT_FLOAT_EQ(e->GetAlpha(), 0.0f);
  for (int i = 0; i < 2; ++i) e->Tick();
  // Frame 2 of 10 is 0.2 on a curve that rises to 2, so the alpha is 0.4. Frame 6 would give 1.2
  // and is clamped to 1.
  EXPECT_NEAR(e->GetAlpha(), 0.4f, 1e-5f);
  for (int i = 0; i < 4; ++i) e->Tick();
  EXPECT_FLOAT_EQ(e->GetAlpha(), 1.0f);
  EXPECT_EQ(StepsToEnd(e), 5);  // frame 11 > 10
}

}  // namespace
}  // namespace qv
