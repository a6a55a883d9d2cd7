/*
 * Pins how the animation components turn elapsed time into alpha, position, angle, scale or
 * texture offset. The first test checks the shared shape functions on plain numbers; the later
 * ones build real objects and let frames or hand-fed steps drive them. Scopes made with 0.25
 * advance a quarter second per frame, so a one-second fade moves by exact quarters and expected
 * values can be worked out by hand. Order matters in the setups: several components take their
 * base value from the object as it stands, so colour, scale, position and texture offset are set
 * before the component is added.
 */
#include "effects/anim_components.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/spell_card_anims.h"
#include "engine/anim/animator.h"
#include "engine/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/testing.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace qv {
namespace {

TEST(FadeShape, LoopsAndCurvesMapNormalisedTime) {
  struct Row {
    float t;
    FadeLoopType loop;
    FadeCurveType curve;
    float expected;
  } rows[] = {
      {0.25f, FadeLoopType::Once, FadeCurveType::Linear, 0.25f},
      {1.7f, FadeLoopType::Once, FadeCurveType::Linear, 1.0f},
      {1.25f, FadeLoopType::Loop, FadeCurveType::Linear, 0.25f},
      {0.5f, FadeLoopType::PingPang, FadeCurveType::Linear, 0.5f},
      {1.0f, FadeLoopType::PingPang, FadeCurveType::Linear, 1.0f},
      {1.5f, FadeLoopType::PingPang, FadeCurveType::Linear, 0.5f},
      {2.0f, FadeLoopType::PingPang, FadeCurveType::Linear, 0.0f},
      {3.25f, FadeLoopType::PingPang, FadeCurveType::Linear, 0.75f},
      {0.5f, FadeLoopType::Once, FadeCurveType::Cos, 0.5f},
      {0.25f, FadeLoopType::Once, FadeCurveType::Cos, 1.0f - (std::cos(3.14159265f * 0.25f) + 1.0f) / 2.0f},
      {0.5f, FadeLoopType::Once, FadeCurveType::Cos2, 1.0f},  // reaches its end at half time
      {0.75f, FadeLoopType::Once, FadeCurveType::Cos2, 1.0f},
      {0.25f, FadeLoopType::Once, FadeCurveType::Cos2, 1.0f - std::cos(3.14159265f * 0.25f)},
      {0.4f, FadeLoopType::Once, FadeCurveType::CustomCurve, 0.4f},  // no curve set: x
  };
  // The null argument is the custom curve. The CustomCurve row relies on it: with no curve to
  // evaluate, the normalised time comes back unchanged.
  for (const Row& r : rows)
    EXPECT_NEAR(FadeShape::Evaluate(r.t, r.loop, r.curve, nullptr), r.expected, 1e-5f)
        << r.t << " " << int(r.loop) << " " << int(r.curve);
  // A zero duration is replaced by 0.0001, so the division stays finite: one frame of 1/60 s
  // advances normalised time by about 167, far past the end.
  EXPECT_FLOAT_EQ(FadeShape::Advance(0.0f, 1.0f / 60.0f, 0.0f), 1.0f / 60.0f / 0.0001f);
}

// One object with a sprite renderer. The raw pointers do not own anything; the objects belong to
// the engine, so a fixture must be used inside the life of an EngineTestScope.
struct SpriteFixture {
  SpriteFixture() {
    go = eng::GameObject::Create("sprite");
    renderer = go->AddComponent<eng::SpriteRenderer>();
  }
  float Alpha() const { return renderer->GetColor().a; }
  eng::GameObject* go;
  eng::SpriteRenderer* renderer;
};

TEST(SpriteColorFadeAnimation, ZeroTimeEndsOnItsFirstFramePingPangSwingsAndCos2EndsAtHalfTime) {
  eng::EngineTestScope engine(0.25);
  {
    SpriteFixture s;
    auto* fade = s.go->AddComponent<SpriteColorFadeAnimation>();
    // Play writes the start alpha at once, so 0 is visible before the first frame. That frame then
    // advances by 0.25 / 0.0001 = 2500, which Once clamps to 1, and the fade stops.
    fade->time = 0.0f;
    fade->Play();
    EXPECT_FLOAT_EQ(s.Alpha(), 0.0f);
    engine.Frame();
    EXPECT_FLOAT_EQ(s.Alpha(), 1.0f);
    EXPECT_FALSE(fade->IsPlaying());
  }
  {
    SpriteFixture s;
    auto* fade = s.go->AddComponent<SpriteColorFadeAnimation>();
    // Twelve frames take normalised time to 3.0. The alpha turns at 1.0 and again at 2.0 without
    // repeating either end value, and the fade is still playing because PingPang has no end.
    fade->loopType = FadeLoopType::PingPang;
    fade->Play();
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
      engine.Frame();
      seen.push_back(s.Alpha());
    }
    const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << i;
    EXPECT_TRUE(fade->IsPlaying());
  }
  {
    SpriteFixture s;
    auto* fade = s.go->AddComponent<SpriteColorFadeAnimation>();
    // Two frames give a normalised time of 0.5, where Cos2 is already 1 - cos(pi/2) = 1. The alpha
    // is then 0.2 + 1 x (0.8 - 0.2) = 0.8, although half of the duration is left.
    fade->curveType = FadeCurveType::Cos2;
    fade->startAlpha = 0.2f;
    fade->endAlpha = 0.8f;
    fade->Play();
    engine.Frames(2);  // half of one second
    EXPECT_NEAR(s.Alpha(), 0.8f, 1e-5f);
  }
}

TEST(SpriteColorFadeAnimation, StartDelayHoldsTheStartStateAndMultiplyUsesTheBaseAlpha) {
  eng::EngineTestScope engine(0.25);
  SpriteFixture s;
  // Set before the fade is added, so 0.5 is the base that Multiply works over.
  s.renderer->SetColor({1, 1, 1, 0.5f});
  auto* fade = s.go->AddComponent<SpriteColorFadeAnimation>();
  fade->applyType = AlphaApplyType::Multiply;
  fade->startAlpha = 1.0f;
  fade->endAlpha = 0.0f;
  // Half a second is two frames of waiting. The frame that ends the delay does not also advance
  // the fade, so the first change shows on the third frame.
  fade->startDelay = 0.5f;
  fade->Play();
  EXPECT_FLOAT_EQ(s.Alpha(), 0.5f);  // base 0.5 x start 1
  engine.Frame();
  EXPECT_FLOAT_EQ(s.Alpha(), 0.5f);  // still waiting
  engine.Frame();                    // the delay ends: start state applied, play begins
  EXPECT_FLOAT_EQ(s.Alpha(), 0.5f);
  engine.Frame();
  // A quarter of the way from 1 to 0 is 0.75, and 0.75 x base 0.5 = 0.375.
  EXPECT_NEAR(s.Alpha(), 0.375f, 1e-5f);
}

TEST(MovePositionAnimation, MovesLocallyOrInTheWorldAfterItsDelay) {
  eng::EngineTestScope engine(0.25);
  eng::GameObject* parent = eng::GameObject::Create("parent");
  // The parent's offset is what tells the two position types apart: with the parent at the origin,
  // local and world positions would be equal and the test could not fail.
  parent->GetTransform()->SetPosition({100, 0, 0});
  eng::GameObject* go = eng::GameObject::Create("mover");
  go->GetTransform()->SetParent(parent->GetTransform(), false);
  auto* move = go->AddComponent<MovePositionAnimation>();
  move->startPos = {0, 0, 0};
  move->endPos = {8, 4, 0};
  move->startDelay = 0.25f;
  move->Play();
  engine.Frame();  // the delay
  EXPECT_EQ(go->GetTransform()->GetLocalPosition(), eng::Vec3(0, 0, 0));
  engine.Frame();
  // One frame of play after the delay is a quarter of the path: (8, 4, 0) x 0.25 = (2, 1, 0),
  // measured from the parent.
  EXPECT_EQ(go->GetTransform()->GetLocalPosition(), eng::Vec3(2, 1, 0));
  move->positionType = PositionType::WorldPosition;
  move->startDelay = 0.0f;
  // Playing again restarts from the beginning even though the first move was only a quarter done.
  // Four frames cover the whole second, and the mover lands on (8, 4, 0) in the world, not 100
  // further right.
  move->Play();
  engine.Frames(4);
  EXPECT_EQ(go->GetTransform()->GetPosition(), eng::Vec3(8, 4, 0));
  EXPECT_FALSE(move->IsPlaying());
}

TEST(SpriteFadeGroup, FadeOutCallsBackOnceAfterTheLastWriteAndANewFadeFromTheCallbackRuns) {
  eng::EngineTestScope engine;
  eng::GameObject* root = eng::GameObject::Create("group");
  SpriteFixture a, b;
  a.go->GetTransform()->SetParent(root->GetTransform(), false);
  b.go->GetTransform()->SetParent(root->GetTransform(), false);
  // A base alpha other than 1 shows that each sprite fades in proportion to its own alpha: halfway
  // through, a is at 0.5 and b at 0.25.
  b.renderer->SetColor({1, 1, 1, 0.5f});
  b.go->SetActive(false);  // inactive sprites are collected too
  auto* group = root->AddComponent<SpriteFadeGroup>();
  int calls = 0;
  float alphaAtCall = -1.0f;
  // The group has to leave its finished state before it calls back. If it reset the state
  // afterwards, the FadeIn started here would be wiped out and the state check below would see
  // None.
  group->FadeOut(1.0f, [&] {
    ++calls;
    alphaAtCall = a.Alpha();
    group->FadeIn(0.5f);
  });
  EXPECT_FLOAT_EQ(a.Alpha(), 1.0f);
  // The group is stepped by hand and no engine frame runs, so these calls are the only time that
  // passes.
  group->Step(0.5f);
  EXPECT_FLOAT_EQ(a.Alpha(), 0.5f);
  EXPECT_FLOAT_EQ(b.Alpha(), 0.25f);
  // 0.5 + 0.6 overshoots the one-second fade by 0.1. The alpha stops at 0, and the surplus is not
  // passed on to the new fade, which reads exactly 0.25 / 0.5 = 0.5 after the next step.
  group->Step(0.6f);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(alphaAtCall, 0.0f);
  EXPECT_EQ(group->GetState(), SpriteFadeGroup::State::FadeIn);
  group->Step(0.25f);
  EXPECT_FLOAT_EQ(a.Alpha(), 0.5f);
  group->Step(1.0f);
  // Fading in ends at the sprite's own base of 0.5, not at 1. The callback belonged to the
  // fade-out, so finishing this fade leaves the count at 1.
  EXPECT_FLOAT_EQ(b.Alpha(), 0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(group->GetState(), SpriteFadeGroup::State::None);
}

TEST(SpriteRenderGroup, SetsOrMultipliesEveryAlphaAfterTheFrame) {
  eng::EngineTestScope engine;
  eng::GameObject* root = eng::GameObject::Create("group");
  SpriteFixture a;
  a.go->GetTransform()->SetParent(root->GetTransform(), false);
  a.renderer->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
  auto* group = root->AddComponent<SpriteRenderGroup>();
  // The mode is left at its default here, which multiplies: 0.5 x 0.5 = 0.25. Only alpha is
  // written, so green keeps its 0.4.
  group->alphaModifier = 0.5f;
  engine.Frame();
  EXPECT_FLOAT_EQ(a.Alpha(), 0.25f);
  EXPECT_FLOAT_EQ(a.renderer->GetColor().g, 0.4f);
  // Set ignores the sprite's own alpha and writes the modifier itself.
  group->alphaApplyMode = AlphaApplyType::Set;
  engine.Frame();
  EXPECT_FLOAT_EQ(a.Alpha(), 0.5f);
}

TEST(Rotator, TurnsWhilePausedOnlyWhenItIgnoresTheTimeScale) {
  eng::EngineTestScope engine(0.25);
  auto* scaled = eng::GameObject::Create("scaled")->AddComponent<Rotator>();
  auto* real = eng::GameObject::Create("real")->AddComponent<Rotator>();
  // At 40 degrees a second one frame turns 10 degrees. Clockwise counts down from 360, hence 350.
  scaled->rotateSpeed = real->rotateSpeed = 40.0f;
  real->ignoreTimeScale = true;
  engine.Frame();
  EXPECT_NEAR(scaled->GetAngle(), 350.0f, 1e-3f);  // about the back axis: clockwise
  // The time scale is static state, not part of either object, so it is put back to 1 before the
  // test ends. While it is 0, the real-time rotator still gets 2 x 10 degrees and reaches 330.
  eng::Time::SetTimeScale(0.0f);
  engine.Frames(2);
  EXPECT_NEAR(scaled->GetAngle(), 350.0f, 1e-3f);
  EXPECT_NEAR(real->GetAngle(), 330.0f, 1e-3f);
  eng::Time::SetTimeScale(1.0f);
  // SetAngle replaces the accumulated angle instead of adding to it.
  real->SetAngle(45.0f);
  EXPECT_NEAR(real->GetAngle(), 45.0f, 1e-3f);
}

TEST(ScaleTweener, PulsesAroundItsBaseAndSetPhaseAppliesAtOnce) {
  eng::EngineTestScope engine(0.25);
  eng::GameObject* go = eng::GameObject::Create("pulse");
  go->GetTransform()->SetLocalScale({2, 2, 2});
  auto* pulse = go->AddComponent<ScaleTweener>();
  // The factor is relative to the base scale: 2 x (1 + 0.5 x sin(phase)), which at a phase of pi/2
  // gives 3. SetPhase writes the scale itself, so no frame is needed before the check.
  pulse->scaleFactor = 0.5f;
  pulse->scaleSpeed = 3.14159265f * 2.0f;  // one turn a second
  pulse->SetPhase(3.14159265f / 2.0f);
  EXPECT_NEAR(go->GetTransform()->GetLocalScale().x, 3.0f, 1e-4f);
  engine.Frame();  // a quarter turn later: sin(pi) = 0
  EXPECT_NEAR(go->GetTransform()->GetLocalScale().x, 2.0f, 1e-4f);
  // With this flag, enabling sets the phase back to 0 and applies it at once: sin(0) = 0 leaves
  // exactly the base scale, so the comparison needs no tolerance.
  pulse->resetOnEnable = true;
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(pulse->GetPhase(), 0.0f);
  EXPECT_EQ(go->GetTransform()->GetLocalScale(), eng::Vec3(2, 2, 2));
}

TEST(UVScrollAnimation, ScrollsTheMaterialOffsetAndSwingsOnPingPang) {
  eng::EngineTestScope engine(0.25);
  eng::GameObject* go = eng::GameObject::Create("scroll");
  auto* r = go->AddComponent<eng::MeshRenderer>();
  // This offset is the scroll's starting point: after half a second x is 0.1 + 0.4 x 0.5 = 0.3.
  // The y offset reaches -1, so it is not wrapped into 0..1.
  r->GetMaterialInstance()->SetMainTextureOffset({0.1f, 0.0f});
  auto* scroll = go->AddComponent<UVScrollAnimation>();
  scroll->speedX = 0.4f;
  scroll->speedY = -2.0f;
  engine.Frames(2);
  EXPECT_NEAR(scroll->Offset().x, 0.3f, 1e-5f);
  EXPECT_NEAR(scroll->Offset().y, -1.0f, 1e-5f);
  go->SetActive(false);
  go->SetActive(true);  // enabling puts the first offset back
  EXPECT_NEAR(scroll->Offset().x, 0.1f, 1e-5f);

  // StepAxis keeps its progress in this variable, so the three swing calls build on each other:
  // phase 0.5 gives 3, 1.5 folds to 0.5 and gives 3 again, and 2.0 folds to 0 and gives 2.
  float phase = 0.0f;
  ScrollInfo swing{1.0f, ScrollLoopType::PingPang, FadeCurveType::Linear, 2.0f, 4.0f};
  EXPECT_NEAR(UVScrollAnimation2::StepAxis(swing, 0.0f, phase, 0.5f), 3.0f, 1e-5f);
  EXPECT_NEAR(UVScrollAnimation2::StepAxis(swing, 0.0f, phase, 1.0f), 3.0f, 1e-5f);  // on the way back
  EXPECT_NEAR(UVScrollAnimation2::StepAxis(swing, 0.0f, phase, 0.5f), 2.0f, 1e-5f);
  // Forward adds speed x time to the offset passed in: 1 + 0.5 x 2 = 2. The 0..0 range does not
  // limit it.
  ScrollInfo forward{0.5f, ScrollLoopType::Forward, FadeCurveType::Linear, 0.0f, 0.0f};
  EXPECT_NEAR(UVScrollAnimation2::StepAxis(forward, 1.0f, phase, 2.0f), 2.0f, 1e-5f);
}

TEST(AutoHideComponent, ShowOneFrameAtLeastKeepsAZeroTimeObjectForExactlyOneFrame) {
  eng::EngineTestScope engine;
  eng::GameObject* go = eng::GameObject::Create("tip");
  auto* hide = go->AddComponent<AutoHideComponent>();
  hide->showOneFrameAtLeast = true;
  // The flag was set after the component had been added, so the object is switched off and on to
  // enable it again with the flag in place.
  go->SetActive(false);
  go->SetActive(true);
  engine.Frame();
  EXPECT_TRUE(go->ActiveSelf());
  engine.Frame();
  EXPECT_FALSE(go->ActiveSelf());

  eng::GameObject* plain = eng::GameObject::Create("plain");
  plain->AddComponent<AutoHideComponent>()->autoHideTime = 0.06f;
  // Three frames make 0.05 s, still short of 0.06 s.
  engine.Frames(3);
  EXPECT_TRUE(plain->ActiveSelf());
  engine.Frame();  // 4/60 s >= 0.06 s
  EXPECT_FALSE(plain->ActiveSelf());
}

TEST(UICanvasGroupFadeAnimation, RunsOnRealTimeWhenAskedSoItFadesOverAPause) {
  eng::EngineTestScope engine(0.25);
  eng::GameObject* go = eng::GameObject::Create("group");
  auto* group = go->AddComponent<eng::CanvasGroup>();
  auto* fade = go->AddComponent<UICanvasGroupFadeAnimation>();
  fade->ignoreTimeScale = true;
  fade->Play();
  eng::Time::SetTimeScale(0.0f);
  engine.Frames(2);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
  // The flag is read while the fade is running, not fixed by Play. From here the fade follows the
  // scaled clock, which stands still, so the alpha stays at 0.5.
  fade->ignoreTimeScale = false;
  engine.Frames(2);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
  eng::Time::SetTimeScale(1.0f);
}

TEST(UIGraphicColorFadeAnimation, FadesTheGraphicsAlphaOnScaledTimeKeepingItsColourAndNoClamp) {
  eng::EngineTestScope engine(0.25);
  eng::GameObject* go = eng::GameObject::Create("graphic");
  auto* image = go->AddComponent<eng::Image>();
  image->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
  auto* fade = go->AddComponent<UIGraphicColorFadeAnimation>();
  // Multiply works over the alpha the graphic had when the fade was made.
  image->SetColor({0.2f, 0.4f, 0.6f, 0.9f});
  fade->applyType = AlphaApplyType::Multiply;
  fade->startAlpha = 0.0f;
  fade->endAlpha = 3.0f;
  fade->Play();
  EXPECT_NEAR(image->GetColor().a, 0.0f, 1e-5f);
  engine.Frames(2);
  // Halfway from 0 to 3 is 1.5, multiplied by the base of 0.5 and not by the later 0.9.
  EXPECT_NEAR(image->GetColor().a, 0.5f * 1.5f, 1e-5f);
  // Paused: the fade waits with the game.
  eng::Time::SetTimeScale(0.0f);
  engine.Frames(4);
  EXPECT_NEAR(image->GetColor().a, 0.75f, 1e-5f);
  eng::Time::SetTimeScale(1.0f);
  engine.Frames(2);
  // Past 1 without a clamp; the colour itself untouched.
  const eng::Color c = image->GetColor();
  EXPECT_NEAR(c.a, 1.5f, 1e-5f);
  EXPECT_FLOAT_EQ(c.r, 0.2f);
  EXPECT_FLOAT_EQ(c.g, 0.4f);
  EXPECT_FLOAT_EQ(c.b, 0.6f);

  // From a template, playing on its own from its start point, looping.
  RegisterAnimComponentTypes();
  std::string error;
  // The start point of 0.5 gives 0.2 + 0.5 x 0.8 = 0.6 as soon as the copy exists, with no call to
  // Play. With a time of 2, one second adds another 0.5.
  auto tpl = eng::ObjectTemplate::FromJson(eng::Json::parse(R"({"root":{"name":"t","components":[
      {"type":"Image"},
      {"type":"UIGraphicColorFadeAnimation","fields":{"startAlpha":0.2,"endAlpha":1,"time":2,
       "startNormalizedTime":0.5,"playOnAwake":true,"loopType":1}}]}})"),
                                           "fade", &error);
  ASSERT_TRUE(tpl) << error;
  eng::GameObject* copy = tpl->Instantiate();
  auto* img = copy->GetComponent<eng::Image>();
  ASSERT_NE(img, nullptr);
  EXPECT_NEAR(img->GetColor().a, 0.6f, 1e-5f);
  engine.Frames(4);  // one second: 1.0 wraps to 0
  EXPECT_NEAR(img->GetColor().a, 0.2f, 1e-5f);

  // Without a graphic nothing is written and nothing breaks.
  auto* bare = eng::GameObject::Create("bare")->AddComponent<UIGraphicColorFadeAnimation>();
  bare->Play();
  engine.Frames(2);
}

// The list keeps its pictures loaded for as long as the object lives.
TEST(TextureReferenceComponent, ATemplateListKeepsItsTexturesLoaded) {
  eng::EngineTestScope engine;
  // The JSON names its components by type, so they are registered before it is parsed. The graphic
  // fade test registers them as well, so one run of all tests does this twice.
  RegisterAnimComponentTypes();
  std::string error;
  auto tpl = eng::ObjectTemplate::FromJson(eng::Json::parse(R"({"root":{"name":"refs","components":[
      {"type":"TextureReferenceComponent",
       "fields":{"textureList":["Sprites/Lasers/bent_4","Sprites/Lasers/bent_7"]}}]}})"),
                                           "refs", &error);
  ASSERT_TRUE(tpl) << error;
  auto* refs = tpl->Instantiate()->GetComponent<TextureReferenceComponent>();
  ASSERT_NE(refs, nullptr);
  ASSERT_EQ(refs->textureList.size(), 2u);
  // Comparing pointers shows that the list holds the very texture that a later load of the same
  // path returns, not a copy.
  EXPECT_EQ(refs->textureList[0], eng::Resources::Load<eng::Texture>("Sprites/Lasers/bent_4"));
  EXPECT_EQ(refs->textureList[1], eng::Resources::Load<eng::Texture>("Sprites/Lasers/bent_7"));
  // Without this check a failed load could pass unnoticed, since two null pointers compare equal.
  EXPECT_NE(refs->textureList[0], nullptr);
}

// ---- spell card start and the entry mover ----

TEST(SpellCardStartAnim, HidesAfterTheLongerOfItsTimeAndItsAnimationPlusATenth) {
  eng::EngineTestScope engine;
  eng::GameObject* go = eng::GameObject::Create("cut-in");
  auto* start = go->AddComponent<SpellCardStartAnim>();
  start->autoHide = true;
  start->autoHideTime = 1.0f;
  start->Play();
  EXPECT_FLOAT_EQ(start->GetHideTime(), 1.0f);  // no animator
  // The limit is inclusive: 0.99 + 0.01 reaches 1.0 and hides the object on that same step.
  start->Step(0.99f);
  EXPECT_TRUE(go->ActiveSelf());
  start->Step(0.01f);
  EXPECT_FALSE(go->ActiveSelf());

  start->autoHide = false;
  // The object was hidden by the step above and nothing here activates it, so playing again also
  // has to show it.
  start->Play();
  start->Step(100.0f);
  EXPECT_TRUE(go->ActiveSelf());  // stays until the card ends
}

TEST(BossSpawnEffectMover, MovesUntilItsEndFrameCurlsAfterItsStartFrameAndRestartsWhenEnabled) {
  eng::EngineTestScope engine;
  eng::GameObject* go = eng::GameObject::Create("orb");
  // Set before the mover is added; this is the position that enabling returns to.
  go->GetTransform()->SetLocalPosition({5, 5, 0});
  auto* mover = go->AddComponent<BossSpawnEffectMover>();
  mover->moveSpeed = 1.0f;
  mover->speedDir = 0.0f;
  mover->speedDirIncreaseSpeed = 90.0f;
  mover->speedDirIncreaseStartFrame = 1;
  // An end frame of N allows N - 1 moves, here three: to x = 6, to x = 7, then one unit
  // vertically.
  mover->endFrame = 4;
  mover->Step();  // 1: right
  mover->Step();  // 2: right again, then the angle turns
  mover->Step();  // 3: along the turned angle
  const eng::Vec3 p = go->GetTransform()->GetLocalPosition();
  mover->Step();  // 4: the end frame, no more moves
  EXPECT_EQ(go->GetTransform()->GetLocalPosition(), p);
  // x reaches 7 only if step 2 moves before it turns. Turning first, or one step earlier, would
  // send that move up or down instead.
  EXPECT_NEAR(p.x, 7.0f, 1e-4f);
  // Only the distance is checked, so the test holds whichever way a positive turn goes.
  EXPECT_NEAR(std::fabs(p.y - 5.0f), 1.0f, 1e-4f);
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(go->GetTransform()->GetLocalPosition(), eng::Vec3(5, 5, 0));
  // Enabling also restarted the frame count, so the next step is frame 1 again and meets this
  // limit.
  mover->endFrame = 1;
  mover->Step();
  EXPECT_EQ(go->GetTransform()->GetLocalPosition(), eng::Vec3(5, 5, 0));  // end frame 1 never moves
}

}  // namespace
}  // namespace qv
