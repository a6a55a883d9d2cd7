/*
 * Runs custom bullets and force fields in a PlayRig and reads their state back after a chosen
 * number of steps. Make assembles a custom bullet or field by hand, while Fire takes a plain
 * bullet from the rig's factory; both return it already spawned, so later writes to its fields act
 * on a live object. The slow line's height and the random generator are static state that outlives
 * a single bullet, so tests that depend on them set them first. Many tests start a bullet with
 * values opposite to the expected ones, so that a field that did nothing would fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "barrage/bullet_factory.h"
#include "barrage/custom_bullets.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "play_rig.h"
#include "sound_log.h"
#include "stages/ex/custom_bullets_ex.h"
#include "stages/st04/custom_bullets_st04.h"
#include "stages/st06/custom_bullets_st06.h"
#include "stages/st06/star_fall_effect.h"
#include "stg/game_events.h"
#include "stg/stg_math.h"
#include "stg/stg_random.h"

namespace qv {
namespace {

// The fields are JSON members without the enclosing braces, separated by commas, so a caller can
// append further members such as kTwoGroups to the string.
std::shared_ptr<BulletRuntimeData> Data(const std::string& fields) { return StillBulletData(fields); }

// Returns a T that has been through Initialize, Setup and Spawn, in that order. The circle
// collider is sized before T is added, so the radius given here is in place from the start; a
// field is usually given 30, wide enough to cover bullets near the origin.
template <class T>
T* Make(const std::string& fields, eng::Vec2 pos, float dir = 0.0f, float radius = 4.0f) {
  eng::GameObject* go = eng::GameObject::Create("custom");
  go->AddComponent<eng::SpriteRenderer>();
  auto* c = go->AddComponent<STGCollider>();
  c->type = ColliderType::Circle;
  c->circle_radius = radius;
  T* b = go->AddComponent<T>();
  b->Initialize();
  b->Setup(0, Data(fields), BulletType::Normal, BulletStyle::Dot, ColorStyle::Red, pos, dir, nullptr, false, 0);
  b->Spawn();
  return b;
}

// Unlike Make, this calls no Initialize itself: the factory hands out the bullet and only Setup
// and Spawn follow. The emitter index matters to fields that pick out bullets by their emitter.
BulletObject_CS* Fire(PlayRig& rig, const std::string& fields, eng::Vec2 pos, std::int32_t emitterIndex = 0) {
  BulletObject_CS* b = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  b->Setup(emitterIndex, Data(fields), BulletType::Normal, BulletStyle::Dot, ColorStyle::Red, pos, 0.0f, nullptr, false,
           0);
  b->Spawn();
  return b;
}

// Counts the calls to ApplyForce instead of changing the bullet, so a test can tell one
// application per bullet from one per step.
class CountingField : public BulletObject_CS_ForceFieldBase {
 public:
  // Copied in OnSpawn, so it must be set before Spawn; a later write has no effect on a field
  // already spawned.
  bool once = false;
  int applied = 0;
  void ApplyForce(BulletObject_CS*) override { ++applied; }

 protected:
  void OnSpawn() override {
    // The base runs first, so whatever it sets, the choice made by the test stands.
    BulletObject_CS_ForceFieldBase::OnSpawn();
    affectOncePerBullet = once;
  }
};

// Make cannot be used here, because it returns after Spawn, when it is too late to set once.
CountingField* MakeField(bool once) {
  eng::GameObject* go = eng::GameObject::Create("field");
  auto* c = go->AddComponent<STGCollider>();
  c->type = ColliderType::Circle;
  c->circle_radius = 20.0f;
  auto* f = go->AddComponent<CountingField>();
  f->once = once;
  f->Initialize();
  f->Setup(0, Data(R"("lifeTime": "1000")"), BulletType::Normal, BulletStyle::Blank, ColorStyle::Red, {0, 0}, 0.0f,
           nullptr, false, 0);
  f->Spawn();
  return f;
}

TEST(ForceField, AppliesOncePerBulletOrEveryStepOfOverlap) {
  for (const auto& [once, expected] : {std::pair{true, 1}, std::pair{false, 30}}) {
    SCOPED_TRACE(once);
    PlayRig rig;
    CountingField* field = MakeField(once);
    // Both bullets lie about 7 units from the centre of a field of radius 20, so they overlap it
    // throughout. With just the first taking part, 30 steps give 30 applications, or 1 when the
    // field acts once per bullet; a count of 60 or 2 would mean the second was affected too.
    Fire(rig, R"("lifeTime": "1000", "useForceField": true)", {5, 5});
    Fire(rig, R"("lifeTime": "1000", "useForceField": false)", {-5, 5});
    FixturePlane* plane = rig.SpawnPlane({0, 0, 0});
    rig.Step(30);
    EXPECT_EQ(field->applied, expected);
    EXPECT_EQ(plane->hits, 0) << "the field covers the plane but never hits it";
    EXPECT_EQ(rig.Controller().forceFieldList.liveCount, 1);
  }
}

// Writes the record of what it touches directly, as several stage fields do.
class SpeedSettingField : public BulletObject_CS_ForceFieldBase {
 public:
  void ApplyForce(BulletObject_CS* t) override { t->moveSpeed = 2.0f; }
};

// A bullet in flight meets the field as one taking its own steps does.
TEST(ForceField, APushReachesAFlyingBulletAsItsOwnStepsWould) {
  eng::Vec3 end[2];
  for (int run = 0; run < 2; ++run) {
    PlayRig rig;
    // Run 0 lets bullets fly and run 1 makes them take their own steps. The flag is set before the
    // bullet is fired.
    rig.Controller().bulletList.flies = run == 0;
    BulletObject_CS* b = Fire(rig, R"("lifeTime": "1000", "useForceField": true, "moveSpeed": "1")", {-60, 0});
    rig.Step(10);
    // Without this check both runs could take the same path and the comparison of end positions
    // would prove nothing.
    EXPECT_EQ(b->IsFlying(), run == 0);
    Make<SpeedSettingField>(R"("lifeTime": "1000")", {0, 0}, 0.0f, 20.0f);
    // At speed 1 the bullet would go from -60 to -10 in the 50 steps of a run. It meets the
    // field's edge near -20, where its speed becomes 2, so it must end beyond that, and the test
    // asks for more than one unit extra.
    rig.Step(40);
    end[run] = b->GetTransform()->GetPosition();
  }
  EXPECT_EQ(end[0], end[1]);
  EXPECT_GT(end[1].x, -60.0f + 50.0f * 1.0f + 1.0f) << "the field sped the bullet up";
}

TEST(ForceField, AStageStartForgetsTheSerialsAndResetsTheSlowLine) {
  PlayRig rig;
  InstallCustomBulletHooks();
  CountingField* field = MakeField(true);
  Fire(rig, R"("lifeTime": "1000", "useForceField": true)", {5, 5});
  rig.Step();
  // Makes sure a serial was recorded, or the empty set after the stage start would mean nothing.
  ASSERT_EQ(field->affectedSerials.size(), 1u);
  CustomBullet_Stage06LSC_SlowLine::SlowLineY = 40.0f;
  GameEvents::StageStart.Invoke(StageStartArgs{});
  EXPECT_TRUE(field->affectedSerials.empty()) << "the serials start again at a stage start";
  EXPECT_EQ(CustomBullet_Stage06LSC_SlowLine::SlowLineY, -224.0f) << "no slow line left over from another run";
}

TEST(ForceField, SpeedUpFieldRestylesOnceAndAddsSpeedEveryStep) {
  PlayRig rig;
  auto* field = Make<CustomBullet_StageEx_4Spell_3_FF>(R"("lifeTime": "1000")", {0, 0}, 0.0f, 30.0f);
  BulletObject_CS* b = Fire(rig, R"("lifeTime": "1000", "useForceField": true)", {0, 0});
  rig.Step();
  EXPECT_EQ(static_cast<int>(b->style), 10);
  b->style = BulletStyle::Dot;  // a second restyle would show
  rig.Step(4);
  EXPECT_EQ(b->style, BulletStyle::Dot);
  // The speed is the sum over all five steps, including the one before the style was put back,
  // whereas restyledSerials still holds a single entry.
  EXPECT_NEAR(b->moveSpeed, 0.4f, 1e-5f);
  EXPECT_EQ(field->restyledSerials.size(), 1u);
}

// The Extra stage's paired fields, by the emitter that fired the bullet:
// the first removes emitters 5 and 2's bullets at once; the second slows
// emitters 8 and 9's fast bullets to about 1, shown and hitting again, and
// leaves slow ones and other emitters' alone.
TEST(ForceField, ExtraFieldPairRemovesOrSlowsOnlyItsEmittersBullets) {
  // When gone and slowed are both false, the bullet must keep its speed and its ignoreHit. The two
  // FF2 cases for emitter 9, at 2.5 and 1.5, lie on either side of the speed limit.
  struct Case {
    bool removing;  // FF1, else FF2
    std::int32_t emitter;
    float speed;
    bool gone, slowed;
  };
  for (const Case& c :
       {Case{true, 5, 3.0f, true, false}, Case{true, 2, 0.5f, true, false}, Case{true, 8, 3.0f, false, false},
        Case{false, 8, 3.0f, false, true}, Case{false, 9, 2.5f, false, true}, Case{false, 9, 1.5f, false, false},
        Case{false, 5, 3.0f, false, false}}) {
    SCOPED_TRACE(testing::Message() << (c.removing ? "FF1" : "FF2") << " emitter " << c.emitter << " speed "
                                    << c.speed);
    PlayRig rig;
    // Fixes the random draws, so a case gives the same result on each run; the slowed speed is
    // still checked as a range, 0.9 to 1.1.
    StgRandom::SetSeed(7);
    if (c.removing)
      Make<CustomBullet_StageEx_5Spell_1_FF1>(R"("lifeTime": "1000")", {0, 0}, 0.0f, 30.0f);
    else
      Make<CustomBullet_StageEx_5Spell_1_FF2>(R"("lifeTime": "1000")", {0, 0}, 0.0f, 30.0f);
    BulletObject_CS* b = Fire(rig, R"("lifeTime": "1000", "useForceField": true)", {0, 0}, c.emitter);
    b->moveSpeed = c.speed;
    // Starts the bullet faint and unable to hit, so that a slowing field has something visible to
    // undo.
    b->ignoreHit = true;
    b->SetColorAlpha(0.3f);
    rig.Step();
    EXPECT_EQ(!b->IsSpawned(), c.gone);
    if (c.gone) continue;
    if (c.slowed) {
      EXPECT_GE(b->moveSpeed, 0.9f);
      EXPECT_LE(b->moveSpeed, 1.1f);
      EXPECT_FALSE(b->ignoreHit);
      EXPECT_FLOAT_EQ(b->colorAlpha, 1.0f);
    } else {
      EXPECT_FLOAT_EQ(b->moveSpeed, c.speed);
      EXPECT_TRUE(b->ignoreHit);
    }
  }
}

// The game's star-fall bullet drags stage 6's falling-star sparkles along
// and lets them go, in place, when it ends.
TEST(StarFallBullet, TheGamesTemplateDragsTheStarFallSparklesAndLetsThemGoAtItsEnd) {
  PlayRig rig;
  auto tpl = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Bullets/Custom/CustomBullet_StarFallEff");
  ASSERT_NE(tpl, nullptr);
  // The component comes with the template, so it is looked up instead of added, which also checks
  // that the template names the right class.
  eng::GameObject* go = tpl->Instantiate();
  auto* b = go->GetComponent<CustomBullet_StarFallEff>();
  ASSERT_NE(b, nullptr);
  b->Initialize();
  b->Setup(0, Data(R"("lifeTime": "1000", "moveSpeed": "2")"), BulletType::Normal, BulletStyle::LargeStar,
           ColorStyle::Yellow, {0, 100}, 270.0f, nullptr, false, 0);
  b->Spawn();
  auto* fall = dynamic_cast<Stage06StarFallEffect*>(b->starFallEffect.Get());
  ASSERT_NE(fall, nullptr) << "no sparkles dragged along";
  EXPECT_EQ(fall->GetTransform()->GetParent(), b->GetTransform());
  rig.Step(10);
  // Taken before EndLife, as the place where the sparkles must stay. Had they kept a position
  // relative to their parent when detached, their y would be a small offset and not the bullet's
  // height.
  const eng::Vec3 at = b->GetTransform()->GetPosition();
  b->EndLife(true);
  EXPECT_EQ(fall->GetTransform()->GetParent(), nullptr);
  EXPECT_NEAR(fall->GetTransform()->GetPosition().y, at.y, 1e-3f);
}

TEST(EdgeBounce, MirrorsTheRestOfTheStepAtTheCrossingAndNeverAtTheBottom) {
  // A step from p0 to p1 and where it should end. The sides lie at x = -192 and 192 and the top at
  // y = 224: going from -185 to -195 overshoots by 3 and ends at -189, and going from 220 to 230
  // overshoots by 6 and ends at 218. The step from -200 to -210 starts outside and so crosses no
  // edge. For a step that does not bounce, out is not checked.
  struct Case {
    eng::Vec2 p0, p1;
    bool bounces;
    eng::Vec2 out;
  };
  for (const Case& c : {Case{{-185, 0}, {-195, 10}, true, {-189, 10}}, Case{{185, 0}, {195, 10}, true, {189, 10}},
                        Case{{0, 220}, {10, 230}, true, {10, 218}}, Case{{0, -220}, {0, -230}, false, {}},
                        Case{{-200, 0}, {-210, 10}, false, {}}, Case{{0, 0}, {10, 10}, false, {}}}) {
    SCOPED_TRACE(testing::Message() << c.p0.x << "," << c.p0.y);
    eng::Vec2 out, r;
    ASSERT_EQ(CustomBullet_EdgeBounce::Bounce(c.p0, c.p1, out, r), c.bounces);
    if (!c.bounces) continue;
    EXPECT_NEAR(out.x, c.out.x, 1e-3f);
    EXPECT_NEAR(out.y, c.out.y, 1e-3f);
  }
}

TEST(EdgeBounce, BouncesOnceThenLeavesTheField) {
  PlayRig rig;
  // Up and to the left at 45 degrees, 10 units a step on each axis.
  auto* b = Make<CustomBullet_EdgeBounce>(R"("lifeTime": "1000", "moveSpeed": "14.142136")", {-185, 0}, -135.0f);
  // Angles grow clockwise with y upwards, so -135 degrees moves the bullet by (-10, 10). It would
  // reach (-195, 10), and the side at -192 sends it back to (-189, 10).
  rig.Step();
  ASSERT_TRUE(b->bounced);
  EXPECT_NEAR(b->GetTransform()->GetPosition().x, -189.0f, 1e-3f);
  EXPECT_NEAR(b->GetTransform()->GetPosition().y, 10.0f, 1e-3f);
  EXPECT_NEAR(b->speedDirection, StgMath::DirectionToAngle({10, 10}), 1e-3f);
  // From (-189, 10) at 10 units a step on each axis, the bullet passes the top at 224 on the 22nd
  // step, with x at about 31. Sixty steps are therefore ample for it to leave, and the loop stops
  // early once it is no longer spawned.
  for (int i = 0; i < 60 && b->IsSpawned(); ++i) {
    const float x = b->GetTransform()->GetPosition().x;
    rig.Step();
    if (b->IsSpawned()) {
      EXPECT_GT(b->GetTransform()->GetPosition().x, x) << "no second bounce";
    }
  }
  EXPECT_FALSE(b->IsSpawned()) << "it leaves the screen";
}

TEST(SlowLine, CoinsBelowItSlowAtOnceAndEachLineBulletRaisesItPerStep) {
  PlayRig rig;
  CustomBullet_Stage06LSC_SlowLine::SlowLineY = 50.0f;  // left by an earlier use
  auto* line1 = Make<CustomBullet_Stage06LSC_SlowLine>(R"("lifeTime": "1000")", {0, 100});
  Make<CustomBullet_Stage06LSC_SlowLine>(R"("lifeTime": "1000")", {0, 100});
  // Spawning the first line bullet must discard the old 50 and start again from -224, and the
  // second must not move the line either.
  ASSERT_EQ(CustomBullet_Stage06LSC_SlowLine::SlowLineY, -224.0f);
  // At -230 the coin is already under the line at -224, so it has to slow within the first step,
  // from 3 to 0.1. The gem at 0 is far above and keeps its speed.
  auto* low = Make<CustomBullet_Stage06LSC_Coin>(R"("lifeTime": "1000", "moveSpeed": "3")", {0, -230}, 90.0f);
  auto* high = Make<CustomBullet_Stage06LSC_Gem>(R"("lifeTime": "1000", "moveSpeed": "3")", {0, 0}, 90.0f);
  const float before = CustomBullet_Stage06LSC_SlowLine::SlowLineY;
  rig.Step();
  EXPECT_NEAR(CustomBullet_Stage06LSC_SlowLine::SlowLineY - before, 0.2f, 1e-4f);
  EXPECT_TRUE(low->slowed);
  EXPECT_FLOAT_EQ(low->moveSpeed, 0.1f);
  EXPECT_FALSE(high->slowed);
  // Each live line bullet adds 0.1 a step: two give 0.2, and with one ended the next step adds
  // just 0.1.
  line1->EndLife(true);
  const float mid = CustomBullet_Stage06LSC_SlowLine::SlowLineY;
  rig.Step();
  EXPECT_NEAR(CustomBullet_Stage06LSC_SlowLine::SlowLineY - mid, 0.1f, 1e-4f);
}

// Two event groups: group 0 turns the bullet 90 degrees, group 1 speeds it
// up to 1, both over 100 steps from its first.
constexpr const char* kTwoGroups = R"("eventGroups": [
    {"enable": true, "loopInterval": 1, "eventDatas": [{"enable": true,
      "conditions": [{"type": 1, "compareType": 0, "compareValue": 1}],
      "result": {"type": 2, "actionType": 1, "targetValue": "90", "changeTime": 100}}]},
    {"enable": true, "loopInterval": 1, "eventDatas": [{"enable": true,
      "conditions": [{"type": 1, "compareType": 0, "compareValue": 1}],
      "result": {"type": 1, "targetValue": "1", "changeTime": 100}}]}])";

// The two recolouring fields of stage 4's third card, once per bullet: a
// second recolour would show.
TEST(StageFourFields, TheDarkAndTheBrightFieldRecolourEachBulletOnceAndSetItsBlending) {
  // The field is made through a function because its type is a template argument of Make.
  // startBlend is the opposite of additive, and rgb is the value expected in all three channels.
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* startBlend;
    std::int32_t rgb;
    bool additive;
  };
  const Case cases[] = {
      {"FF1",
       [] {
         Make<CustomBullet_Stage04_3Spell_1_FF1>(R"("lifeTime": "1000")", {0, 0}, 0.0f, 30.0f);
       },
       R"("useAddtiveEffect": true)", 0, false},
      {"FF2",
       [] {
         Make<CustomBullet_Stage04_3Spell_1_FF2>(R"("lifeTime": "1000")", {0, 0}, 0.0f, 30.0f);
       },
       R"("useAddtiveEffect": false)", 255, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayRig rig;
    BulletObject_CS* b =
        Fire(rig,
             std::string(
                 R"("lifeTime": "1000", "useForceField": true, "colorR": "40", "colorG": "120", "colorB": "200", )") +
                 c.startBlend,
             {5, 5});
    c.make();
    rig.Step();
    EXPECT_EQ(b->colorR, c.rgb);
    EXPECT_EQ(b->colorG, c.rgb);
    EXPECT_EQ(b->colorB, c.rgb);
    EXPECT_FLOAT_EQ(b->colorAlpha, 1.0f);
    EXPECT_EQ(b->useAddtiveEffect, c.additive);
    // Puts back colours that neither field would produce, so a second application in the next five
    // steps would show as 0 or 255.
    b->SetColorValues(40, 120, 200, 0.5f);
    rig.Step(5);
    EXPECT_EQ(b->colorR, 40) << "once per bullet";
  }
}

TEST(StageFourFields, TheDarkFieldStopsGroupOnesChangesMakesTheBulletHittableAndSoundsOnce) {
  PlayRig rig;
  SoundLog sounds;
  BulletObject_CS* b =
      Fire(rig, std::string(R"("lifeTime": "1000", "useForceField": true, "ignoreHit": true, )") + kTwoGroups, {0, 0});
  rig.Step(5);
  // The direction is noted before the field exists, since group 0's turn must continue right
  // through it. At an even 0.9 degrees a step, the 11 steps that follow would give nearly 10
  // degrees, well over the 5 asked for.
  const float dir = b->GetMoveDirection();
  ASSERT_GT(b->moveSpeed, 0.0f) << "group 1 under way";
  Make<CustomBullet_Stage04_3Spell_1_FF1>(R"("lifeTime": "1000")", {0, 0}, 0.0f, 30.0f);
  rig.Step();
  // Read after the field's first step, so a change group 1 makes before the field stops it is not
  // counted as a failure. Only 16 steps have run by the end, so a constant speed cannot come from
  // the 100-step change having finished.
  const float speed = b->moveSpeed;
  rig.Step(10);
  EXPECT_EQ(b->moveSpeed, speed) << "group 1's change stopped";
  EXPECT_GT(b->GetMoveDirection(), dir + 5.0f) << "group 0's goes on";
  EXPECT_FALSE(b->ignoreHit);
  // The bullet has been in the field for 11 steps, yet one sound is logged.
  EXPECT_EQ(sounds.Count("se"), 1);
}

// The star field turns every bullet it touches into a large star of a
// colour 0 to 6 drawn from the seeded generator, erasable again.
TEST(StageFourFields, TheStarFieldRestylesToLargeStarsOfSeededColoursThatCanBeErased) {
  // Each call builds its own rig and seeds the generator before firing, so two calls with the same
  // seed must draw the same colours in the same bullet order.
  auto colours = [](std::uint32_t seed) {
    PlayRig rig;
    StgRandom::SetSeed(seed);
    std::vector<BulletObject_CS*> bullets;
    // A grid of 6 by 4 bullets, with x from -10 to 10 and y from -8 to 4. The farthest is about 13
    // units from the centre, inside the field's radius of 30, so one step reaches the whole grid.
    for (int i = 0; i < 24; ++i)
      bullets.push_back(Fire(rig, R"("lifeTime": "1000", "useForceField": true, "ignoreErase": true)",
                             {float(i % 6) * 4.0f - 10.0f, float(i / 6) * 4.0f - 8.0f}));
    Make<CustomBullet_Stage04_3Spell_1_FF3>(R"("lifeTime": "1000")", {0, 0}, 0.0f, 30.0f);
    rig.Step();
    std::vector<int> drawn;
    for (BulletObject_CS* b : bullets) {
      EXPECT_EQ(static_cast<int>(b->style), 9);
      EXPECT_TRUE(b->IsErasable());
      EXPECT_FALSE(b->useAddtiveEffect);
      drawn.push_back(static_cast<int>(b->colorStyle));
    }
    return drawn;
  };
  const std::vector<int> first = colours(77);
  EXPECT_EQ(first, colours(77));
  EXPECT_NE(first, colours(78));
  for (int c : first) {
    EXPECT_GE(c, 0);
    EXPECT_LE(c, 6);
  }
  // A field that gave one fixed colour would pass the range check above, so at least three
  // different ones are required among the 24.
  EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 2u);
}

TEST(StageFourFields, TheKeepingFieldHoldsEmitterFoursBulletsAliveEveryStepAndNoOthers) {
  PlayRig rig;
  BulletObject_CS* four = Fire(rig, R"("lifeTime": "100", "useForceField": true)", {0, 0}, 4);
  BulletObject_CS* three = Fire(rig, R"("lifeTime": "100", "useForceField": true)", {4, 0}, 3);
  Make<CustomBullet_Stage04_3Spell_2_FF>(R"("lifeTime": "1000")", {0, 0}, 0.0f, 30.0f);
  rig.Step();
  EXPECT_EQ(four->lifeTime, 999);
  // Stays at exactly 100 after a step: lifeTime is a limit and is not counted down, so the 999 on
  // the other bullet was written by the field.
  EXPECT_EQ(three->lifeTime, 100);
  // Lowered by hand so that 999 can come back only if the field writes it again.
  four->lifeTime = 100;
  rig.Step();
  EXPECT_EQ(four->lifeTime, 999) << "again on the next step";
}

}  // namespace
}  // namespace qv
