/*
 * Takes bullets through their whole life: spawn flash, motion, riding on a shooter, trails, hits,
 * erasing, restyling and the return to the pool. The helpers compile JSON fields into bullet data,
 * take a bullet from the rig's factory, set it up and spawn it, and rig.Step then drives it. The
 * last tests are about flight, where a bullet moves without taking its own steps; each scenario
 * runs once flying and once grounded and must give the same bits. Around a flight, Land comes
 * before a bullet's fields are written directly, and Settle before the looks read them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "barrage/bullet_factory.h"
#include "barrage/event_walk.h"
#include "effects/bullet_effects.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/sprite_renderer.h"
#include "play_rig.h"
#include "stg/game_context_plane.h"
#include "stg/stg_math.h"
#include "stg/value_changer.h"

namespace qv {
namespace {

std::shared_ptr<BulletRuntimeData> Data(const std::string& fields) {
  BulletData d;
  // The braces are added here, so callers pass bare fields separated by commas.
  eng::ReadFields(eng::ParseJson("{" + fields + "}"), d);
  return std::make_shared<BulletRuntimeData>(BarrageCompiler::CompileBullet(d, "bullet"));
}

// A bullet of the dot style from the factory, set up at pos flying in dir.
BulletObject_CS* Fire(PlayRig& rig, const std::string& fields, eng::Vec2 pos = {0, 0}, float dir = 0.0f,
                      BulletStyle style = BulletStyle::Dot) {
  BulletObject_CS* b = rig.factories.bulletFactory.SpawnBullet(style, ColorStyle::Red);
  // Setup comes before Spawn, so the bullet joins the rig with its data, place and heading already
  // set.
  b->Setup(0, Data(fields), BulletType::Normal, style, ColorStyle::Red, pos, dir, nullptr, false, 0);
  b->Spawn();
  return b;
}

eng::Vec2 Pos(const BaseObject* b) {
  const eng::Vec3 p = b->GetTransform()->GetPosition();
  return {p.x, p.y};
}

// Counts the effects of one class by going through the controller's list, where an entry may be
// null.
template <class T>
int Live(PlayRig& rig) {
  int n = 0;
  for (EffectObject* e : rig.Controller().effectList)
    if (e && dynamic_cast<T*>(e)) ++n;
  return n;
}

TEST(BulletSpawn, InvisibleAndUnhittableForTheFlashThenShowsAsFrameOne) {
  PlayRig rig;
  BulletObject_CS* b = Fire(rig, R"("moveSpeed": "1", "useSpawnEffect": true)", {0, 0}, 0.0f);
  const int d = b->spawnDelay;
  ASSERT_EQ(d, 12);  // the flash template's authored frameDuration
  // The checks stand before each step, so they cover all 12 steps of the flash. After the loop the
  // bullet has still not moved or counted a frame.
  for (int i = 0; i < d; ++i) {
    EXPECT_TRUE(b->isSpawning);
    EXPECT_TRUE(b->IsCollisionDisabled());
    EXPECT_FALSE(b->GetSpriteRenderer()->IsEnabled());
    rig.Step();
  }
  EXPECT_EQ(Pos(b).x, 0.0f);
  EXPECT_EQ(b->BulletFrame(), 0);
  rig.Step();  // tick D + 1: shows, counts frame 1 and moves in the same tick
  EXPECT_FALSE(b->isSpawning);
  EXPECT_TRUE(b->isShown);
  EXPECT_TRUE(b->GetSpriteRenderer()->IsEnabled());
  EXPECT_EQ(b->BulletFrame(), 1);
  EXPECT_FLOAT_EQ(Pos(b).x, 1.0f);
}

TEST(BulletSpawn, LifeZeroEndsInTheFirstVisibleStepWithoutMoving) {
  PlayRig rig;
  BulletObject_CS* b = Fire(rig, R"("moveSpeed": "3", "lifeTime": "0", "useSpawnEffect": false)", {5, 5});
  rig.Step();
  EXPECT_FALSE(b->IsSpawned());
  // The life is tested before the move: with a speed of 3 a step taken first would have left the
  // bullet at x 8.
  EXPECT_EQ(Pos(b), eng::Vec2(5, 5));
}

TEST(BulletMotion, SpeedAccelerationLimitAndAxisFactors) {
  struct Case {
    const char* name;
    const char* fields;
    float dir;
    eng::Vec2 step;  // movement of the first step
    // Where the bullet really goes, in degrees; for a negative speed this is opposite to dir.
    float moveDirection;
    float speedAfter;
  };
  // Acceleration acts in the first step already. A speed of -2 pushed by 0.5 towards 180 becomes
  // -2.5 and keeps its sign; -0.2 pushed by 0.5 towards 0 becomes 0.3, and the bullet turns round.
  // The limit caps the size and keeps the sign, so -5 becomes -3, and a limit of -1 means none.
  // The axis factors stretch the step but not the speed: 2 with factor 2 moves 4 and stays 2. A
  // direction of -90 points along positive y.
  const Case cases[] = {
      {"backward", R"("moveSpeed": "-2")", 0, {-2, 0}, 180, -2},
      {"backward, pushed further back",
       R"("moveSpeed": "-2", "acceleration": "0.5", "accDir": "180")",
       0,
       {-2.5f, 0},
       180,
       -2.5f},
      {"backward, turned round", R"("moveSpeed": "-0.2", "acceleration": "0.5", "accDir": "0")", 0, {0.3f, 0}, 0, 0.3f},
      {"limit forward", R"("moveSpeed": "5", "maxMoveSpeed": "3")", 0, {3, 0}, 0, 3},
      {"limit backward", R"("moveSpeed": "-5", "maxMoveSpeed": "3")", 0, {-3, 0}, 180, -3},
      {"no limit", R"("moveSpeed": "5", "maxMoveSpeed": "-1")", 0, {5, 0}, 0, 5},
      {"x factor 0 slides along y", R"("moveSpeed": "2", "horizontalScale": "0")", -90, {0, 2}, -90, 2},
      {"factors scale the step",
       R"("moveSpeed": "2", "horizontalScale": "2", "verticalScale": "0.5")",
       0,
       {4, 0},
       0,
       2},
  };
  for (const Case& c : cases) {
    PlayRig rig;
    BulletObject_CS* b =
        Fire(rig, std::string(c.fields) + R"(, "useSpawnEffect": false, "destroyOnOutside": false)", {0, 0}, c.dir);
    rig.Step();
    const eng::Vec2 p = Pos(b);
    EXPECT_NEAR(p.x, c.step.x, 1e-4f) << c.name;
    EXPECT_NEAR(p.y, c.step.y, 1e-4f) << c.name;
    // The remainder compares angles round the circle, so 180 and -180 count as equal.
    EXPECT_NEAR(std::remainder(b->moveDirection - c.moveDirection, 360.0f), 0.0f, 1e-3f) << c.name;
    EXPECT_NEAR(b->moveSpeed, c.speedAfter, 1e-4f) << c.name;
  }
}

TEST(BulletMotion, FacingFollowsTheMoveDirectionUnlessTheSettingAlwaysWins) {
  PlayRig rig;
  // Both bullets fly at 30 with a facing setting of 10. This one takes its facing from the move,
  // while the next has the flag that lets the setting win.
  BulletObject_CS* same = Fire(rig, R"("moveSpeed": "1", "forwardDir": "10", "forwardDirSameToMoveDir": true,
                                       "useSpawnEffect": false)",
                               {0, 0}, 30);
  BulletObject_CS* always = Fire(rig, R"("moveSpeed": "1", "forwardDir": "10", "forwardDirSameToMoveDir": true,
                                         "forwardDirAlwaysUseSetting": true, "useSpawnEffect": false)",
                                 {0, 0}, 30);
  rig.Step();
  EXPECT_FLOAT_EQ(same->GetFacingAngle(), 30.0f);
  EXPECT_FLOAT_EQ(always->GetFacingAngle(), 10.0f);
}

// What carries an emitter: turns by its transform.
class Shooter : public BaseObject {};

// A bullet at (10, 0) that follows the shooter carrying its emitter, facing 0 at the origin.
struct Following {
  Shooter* shooter = nullptr;
  EmitterObject_CS* emitter = nullptr;
  BulletObject_CS* bullet = nullptr;
};
// Links shooter, emitter and bullet before Setup, whose argument true makes the bullet follow;
// Fire passes false there. The position given to Setup is in the world, and as the shooter stands
// at the origin it is also the offset the bullet keeps.
Following FireFollowing(PlayRig& rig, const std::string& fields) {
  Following f;
  f.shooter = eng::GameObject::Create("shooter")->AddComponent<Shooter>();
  // Gives the shooter a known facing of 0, from which the later turn of 90 degrees is measured.
  f.shooter->GetTransform()->SetEulerAngles(StgMath::AngleToEuler(0.0f));
  f.emitter = rig.factories.emitterFactory.Acquire();
  f.emitter->parent = f.shooter;
  f.emitter->Spawn();
  f.bullet = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  f.bullet->parent = f.emitter;
  // The link is made both ways: the bullet names its emitter as parent, and the emitter holds the
  // bullet as a child.
  f.emitter->AddChild(f.bullet);
  f.bullet->Setup(0, Data(fields), BulletType::Normal, BulletStyle::Dot, ColorStyle::Red, {10, 0}, 0.0f, nullptr, true,
                  0);
  f.bullet->Spawn();
  return f;
}

TEST(BulletFollow, RidesItsTurningShooterAndMovesOnAloneWhenItGoes) {
  PlayRig rig;
  const Following f = FireFollowing(rig, R"("moveSpeed": "0", "forwardDirSameToMoveDir": false, "useSpawnEffect": false,
                     "destroyOnOutside": false)");
  Shooter* shooter = f.shooter;
  EmitterObject_CS* emitter = f.emitter;
  BulletObject_CS* b = f.bullet;
  // The shooter moves: the bullet keeps its offset.
  shooter->GetTransform()->SetPosition({0, 50, 0});
  rig.Step();
  EXPECT_NEAR(Pos(b).x, 10.0f, 1e-4f);
  EXPECT_NEAR(Pos(b).y, 50.0f, 1e-4f);
  // The shooter turns 90 degrees: the bullet swings round it at the same
  // distance, and its facing and move direction turn with it.
  shooter->GetTransform()->SetEulerAngles(StgMath::AngleToEuler(90.0f));
  rig.Step();
  // The offset (10, 0) turned by 90 degrees becomes (0, -10), so with the shooter at (0, 50) the
  // bullet comes to (0, 40).
  EXPECT_NEAR(Pos(b).x, 0.0f, 1e-3f);
  EXPECT_NEAR(Pos(b).y, 40.0f, 1e-3f);
  EXPECT_NEAR(b->GetFacingAngle(), 90.0f, 1e-3f);
  EXPECT_NEAR(b->GetMoveDirection(), 90.0f, 1e-3f);
  // The emitter goes: no owner, the bullet moves by its own velocity, still
  // turned the 90 degrees its shooter had turned.
  b->AddSpeed(2.0f);
  emitter->Despawn();
  // Moved far away on purpose: a bullet still tied to the shooter would jump along with it.
  shooter->GetTransform()->SetPosition({100, 100, 0});
  const eng::Vec2 before = Pos(b);
  rig.Step();
  EXPECT_NEAR(Pos(b).x, before.x, 1e-3f);
  // The heading of 0 was turned to 90, which points along negative y, so the speed of 2 takes the
  // bullet down by 2.
  EXPECT_NEAR(Pos(b).y, before.y - 2.0f, 1e-3f);
}

// While its spawn flash plays, a following bullet rides on its shooter,
// keeping its place but not moving by its own speed.
TEST(BulletFollow, RidesItsShooterWhileItsSpawnFlashPlays) {
  PlayRig rig;
  const Following f = FireFollowing(rig, R"("moveSpeed": "3", "useSpawnEffect": true, "destroyOnOutside": false)");
  // With a delay of one step or less the flash could be over after the step below, and the test
  // would no longer look at a spawning bullet.
  ASSERT_GT(f.bullet->spawnDelay, 1);
  f.shooter->GetTransform()->SetPosition({0, 30, 0});
  rig.Step();
  EXPECT_TRUE(f.bullet->isSpawning);
  // Moving by its own speed of 3 would have put the bullet at x 13.
  EXPECT_NEAR(Pos(f.bullet).x, 10.0f, 1e-4f);
  EXPECT_NEAR(Pos(f.bullet).y, 30.0f, 1e-4f);
}

TEST(BulletTrail, OnlyMovingShapedBulletsLeaveGhosts) {
  struct Case {
    const char* speed;
    BulletStyle style;
    int trails;
  };
  // At speed 2 a dot leaves one ghost a step, so three steps give three. At 0.01 it is too slow to
  // leave one, and the blank style leaves none even when it moves.
  const Case cases[] = {{"2", BulletStyle::Dot, 3}, {"0.01", BulletStyle::Dot, 0}, {"2", BulletStyle::Blank, 0}};
  for (const Case& c : cases) {
    PlayRig rig;
    Fire(rig, std::string(R"("useTrailEfffect": true, "useSpawnEffect": false, "moveSpeed": ")") + c.speed + "\"",
         {0, 0}, 0, c.style);
    rig.Step(3);
    EXPECT_EQ(Live<GhostTrailEffect>(rig), c.trails) << c.speed << " style " << static_cast<int>(c.style);
  }
}

TEST(BulletHits, ThePlaneHitsTheFirstHittableBulletAndGrazesEachOnce) {
  PlayRig rig;
  FixturePlane* plane = rig.SpawnPlane({0, -100, 0});
  // Two on the plane, one beside it within the graze radius.
  BulletObject_CS* a = Fire(rig, R"("moveSpeed": "0", "useSpawnEffect": false)", {0, -100});
  BulletObject_CS* b = Fire(rig, R"("moveSpeed": "0", "useSpawnEffect": false)", {0, -100});
  BulletObject_CS* c = Fire(rig, R"("moveSpeed": "0", "useSpawnEffect": false)", {15, -100});
  rig.Step();
  // Two bullets touch the plane, but one step takes one hit; the second bullet has to wait for the
  // next step.
  EXPECT_EQ(plane->hits, 1);
  EXPECT_FALSE(a->IsSpawned());  // destroyed on hit
  EXPECT_TRUE(b->IsSpawned());
  EXPECT_EQ(plane->grazes, 2);  // b and c; a was gone before the graze test
  rig.Step();
  EXPECT_EQ(plane->hits, 2);
  // The hit by b in this step adds no graze, since b and c were both counted in the first step.
  EXPECT_EQ(plane->grazes, 2);
  EXPECT_TRUE(c->grazed);
}

TEST(BulletHits, CanHitAgainOnlyWhenItCannotBeErased) {
  PlayRig rig;
  // Neither bullet goes away on a hit, and they differ only in ignoreErase. The hits are reported
  // by hand, so no plane is needed.
  BulletObject_CS* plain = Fire(rig, R"("destroyOnHit": false, "useSpawnEffect": false)");
  BulletObject_CS* fixed = Fire(rig, R"("destroyOnHit": false, "ignoreErase": true, "useSpawnEffect": false)");
  plain->OnHitPlayer();
  fixed->OnHitPlayer();
  // The plain bullet remembers its hit and is out of play for the next one.
  EXPECT_FALSE(plain->CanHit());
  EXPECT_TRUE(fixed->CanHit());
}

TEST(BulletErase, AGoneBulletIsNotErasedOrRecycledAgain) {
  PlayRig rig;
  BulletObject_CS* b = Fire(rig, R"("useSpawnEffect": false)");
  rig.Step();
  // The argument true asks for the vanish effect, which is counted below.
  b->Erase(true);
  EXPECT_FALSE(b->IsSpawned());
  EXPECT_EQ(Live<BulletEndEffect>(rig), 1);
  b->Erase(true);
  // On a bullet that is gone this must do nothing, so hasHit stays false.
  b->OnHitPlayer();
  EXPECT_EQ(Live<BulletEndEffect>(rig), 1);
  EXPECT_FALSE(b->hasHit);
  // The same pooled instance is handed out once, not twice.
  BulletObject_CS* next = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  BulletObject_CS* other = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  // Had the later calls put the bullet back in the pool a second time, both requests would get the
  // same instance, and two owners would move one bullet.
  EXPECT_EQ(next, b);
  EXPECT_NE(other, b);
}

TEST(BulletErase, ADestroyRequestShowsTheVanishOnlyForShapedBulletsOnScreen) {
  struct Case {
    BulletStyle style;
    eng::Vec2 pos;
    int vanish;
  };
  // At x 500 the bullet is off the screen; it is still there to be destroyed because
  // destroyOnOutside is switched off.
  const Case cases[] = {
      {BulletStyle::Dot, {0, 0}, 1}, {BulletStyle::Blank, {0, 0}, 0}, {BulletStyle::Dot, {500, 0}, 0}};
  for (const Case& c : cases) {
    PlayRig rig;
    BulletObject_CS* b =
        Fire(rig, R"("useSpawnEffect": false, "destroyOnOutside": false, "moveSpeed": "0")", c.pos, 0, c.style);
    rig.Step();
    // Only a request: the bullet is gone after the following step.
    b->RequestDestroy();
    rig.Step();
    EXPECT_FALSE(b->IsSpawned());
    EXPECT_EQ(Live<BulletEndEffect>(rig), c.vanish) << static_cast<int>(c.style) << " at " << c.pos.x;
  }
}

TEST(BulletStyle, ChangeStyleSwapsSpriteAndShapeAndDespawnRestoresTheShape) {
  PlayRig rig;
  BulletObject_CS* b = Fire(rig, R"("useSpawnEffect": false)");
  const float radius = b->GetCollider()->circle_radius;
  auto sprite = b->GetSprite();
  // Random without lists keeps the style, and asking for the style and colour the bullet already
  // has is no change either, so styleChanged stays false.
  b->ChangeStyle(BulletStyle::Random, ColorStyle::Red, nullptr, nullptr);
  b->ChangeStyle(BulletStyle::Dot, ColorStyle::Red, nullptr, nullptr);
  EXPECT_FALSE(b->styleChanged);
  EXPECT_EQ(b->GetSprite(), sprite);
  b->ChangeStyle(BulletStyle::LargeOrb, ColorStyle::Blue, nullptr, nullptr);
  EXPECT_TRUE(b->styleChanged);
  EXPECT_NE(b->GetSprite(), sprite);
  EXPECT_GT(b->GetCollider()->circle_radius, radius);
  b->Despawn();
  // Despawning gives the collider its old radius back. Without that, a pooled dot would come back
  // into play with the larger shape of the orb.
  EXPECT_FLOAT_EQ(b->GetCollider()->circle_radius, radius);
  b->Recycle();
}

// A random change draws from the lists it is given and keeps what has no
// list; a laser keeps its look whatever it is asked.
TEST(BulletStyle, RandomChangesDrawFromTheirListsAndALaserKeepsItsLook) {
  struct Case {
    const char* name;
    BulletType type;
    StyleList styles;
    ColorList colors;
    BulletStyle style;
    ColorStyle color;
  };
  // Lists of one entry make the random draw certain, so the cases can name the result.
  const StyleList orb = std::make_shared<const std::vector<BulletStyle>>(std::vector{BulletStyle::LargeOrb});
  const ColorList blue = std::make_shared<const std::vector<ColorStyle>>(std::vector{ColorStyle::Blue});
  const Case cases[] = {
      {"styles only", BulletType::Normal, orb, nullptr, BulletStyle::LargeOrb, ColorStyle::Red},
      {"colours only", BulletType::Normal, nullptr, blue, BulletStyle::Dot, ColorStyle::Blue},
      {"a laser", BulletType::Laser, orb, blue, BulletStyle::Dot, ColorStyle::Red},
  };
  for (const Case& c : cases) {
    PlayRig rig;
    BulletObject_CS* b = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
    b->Setup(0, Data(R"("useSpawnEffect": false)"), c.type, BulletStyle::Dot, ColorStyle::Red, {0, 0}, 0, nullptr,
             false, 0);
    b->Spawn();
    // Every case asks for the same random change; what comes of it depends on the lists and on the
    // bullet's type alone.
    b->ChangeStyle(BulletStyle::Random, ColorStyle::Red, c.styles, c.colors);
    EXPECT_EQ(b->style, c.style) << c.name;
    EXPECT_EQ(b->colorStyle, c.color) << c.name;
    EXPECT_EQ(b->styleChanged, c.type == BulletType::Normal) << c.name;
  }
}

TEST(BulletStyle, ACustomBulletGetsItsOwnSpriteBackWhenItGoes) {
  PlayRig rig;
  auto tpl = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Bullets/bullet_12");
  BulletObject_CS* b = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Custom, ColorStyle::Red, tpl);
  b->Setup(0, Data(R"("useSpawnEffect": false)"), BulletType::Normal, BulletStyle::Custom, ColorStyle::Red, {0, 0}, 0,
           nullptr, false, 0);
  b->Spawn();
  // The sprite the bullet has from its template, kept to compare with after the restyling.
  const auto own = b->GetSprite();
  b->ChangeStyle(BulletStyle::Custom, ColorStyle::Blue, nullptr, nullptr);  // a custom target changes nothing
  EXPECT_FALSE(b->styleChanged);
  b->ChangeStyle(BulletStyle::Dot, ColorStyle::Blue, nullptr, nullptr);
  EXPECT_TRUE(b->styleChanged);
  EXPECT_NE(b->GetSprite(), own);
  b->Despawn();
  b->Recycle();
  EXPECT_EQ(b->GetSprite(), own);
  // The next use of the pooled object starts with it.
  EXPECT_EQ(rig.factories.bulletFactory.SpawnBullet(BulletStyle::Custom, ColorStyle::Red, tpl), b);
  EXPECT_EQ(b->GetSprite(), own);
}

TEST(BulletRegistration, PlayerSideBulletsUseTheirOwnList) {
  PlayRig rig;
  BulletObject_CS* b = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  // Set before Setup and Spawn, since spawning puts the bullet on one of the two lists.
  b->isPlayerSide = true;
  b->Setup(0, Data(R"("useSpawnEffect": false)"), BulletType::Normal, BulletStyle::Dot, ColorStyle::Red, {0, 0}, 0,
           nullptr, false, 0);
  b->Spawn();
  EXPECT_EQ(rig.Controller().playerSideBulletList.liveCount, 1);
  // LiveBullets leaves the player's side out, so the bullet is counted on one list and not on
  // both.
  EXPECT_EQ(rig.LiveBullets(), 0);
  b->Despawn();
  // The count falls with Despawn itself, without a step in between.
  EXPECT_EQ(rig.Controller().playerSideBulletList.liveCount, 0);
  b->Recycle();
}

// A running linear change of the bullet's speed, as a speed result starts it.
void RampSpeed(BulletObject_CS* b, float to, std::int32_t steps) {
  // The flight is ended first, because the start of the change is taken from the moveSpeed field,
  // which may lag behind while the bullet flies.
  b->Land();
  BulletEventResultTemplate r;
  r.changeMode = ChangeMode::Linear;
  r.changeTime = steps;
  EventWalk::ChangeFloat(b->tweens, b->moveSpeed, to, r, 0);
}

// A running linear turn of the bullet's heading, as a direction result starts it.
void TurnBy(BulletObject_CS* b, float by, std::int32_t steps) {
  // Landed for the same reason as in RampSpeed: the heading is read from the field twice below.
  // The turn is relative, so 250 on a heading of 20 aims at 270.
  b->Land();
  BulletEventResultTemplate r;
  r.changeMode = ChangeMode::Linear;
  r.changeTime = steps;
  EventWalk::ChangeAngle(b->tweens, b->speedDirection, b->speedDirection + by, r, 0);
}

// Event groups for the flights below: frame conditions whose group offsets
// grow, distance, position and emitter-frame conditions, a variable joined
// to a frame by And, and results that ramp the speed, turn and fade.
constexpr const char* kFlightEvents = R"("eventGroups": [
  {"enable": true, "loopInterval": 20, "loopIntervalIncreasement": 20, "eventDatas": [
    {"enable": true, "conditions": [{"type": 1, "compareType": 0, "compareValue": 10, "logicType": 0}],
     "result": {"type": 1, "actionType": 0, "targetValue": "2.5", "changeMode": 0, "changeTime": 8}},
    {"enable": true, "conditions": [{"type": 6, "compareType": 2, "compareValue": 30, "logicType": 0}],
     "result": {"type": 9, "actionType": 0, "targetValue": "0.5", "changeTime": 1}}]},
  {"enable": true, "loopInterval": 0, "loopIntervalIncreasement": 0, "eventDatas": [
    {"enable": true, "conditions": [{"type": 1, "compareType": 0, "compareValue": 25, "logicType": 0}],
     "result": {"type": 2, "actionType": 1, "targetValue": "30", "changeTime": 1}},
    {"enable": true, "conditions": [{"type": 2, "compareType": 1, "compareValue": 60, "logicType": 0},
                                    {"type": 4, "compareType": 0, "compareValue": 44, "logicType": 1}],
     "result": {"type": 1, "actionType": 1, "targetValue": "0.25", "changeTime": 1}},
    {"enable": true, "conditions": [{"type": 1, "compareType": 0, "compareValue": 37, "logicType": 0},
                                    {"type": 5, "compareType": 0, "compareValue": 0, "variableID": 0, "logicType": 0}],
     "result": {"type": 2, "actionType": 2, "targetValue": "50", "changeTime": 1}},
    {"enable": false, "conditions": [{"type": 1, "compareType": 1, "compareValue": 0, "logicType": 0}],
     "result": {"type": 1, "actionType": 0, "targetValue": "0", "changeTime": 1}}]}])";

// Results that, once applied, set values the bullet already holds every
// step after (the player is always near), behind a switched-off group of
// such results whose events still count, beside a result that changes
// something when it comes.
constexpr const char* kHeldEvents = R"("eventGroups": [
  {"enable": false, "loopInterval": 0, "loopIntervalIncreasement": 0, "eventDatas": [
    {"enable": true, "conditions": [{"type": 6, "compareType": 2, "compareValue": 1000, "logicType": 0}],
     "result": {"type": 16, "actionType": 0, "targetValue": "0", "changeTime": 1}},
    {"enable": true, "conditions": [{"type": 1, "compareType": 1, "compareValue": 0, "logicType": 0}],
     "result": {"type": 22, "actionType": 0, "targetValue": "0", "changeTime": 1}}]},
  {"enable": true, "loopInterval": 0, "loopIntervalIncreasement": 0, "eventDatas": [
    {"enable": true, "conditions": [{"type": 6, "compareType": 2, "compareValue": 1000, "logicType": 0}],
     "result": {"type": 9, "actionType": 0, "targetValue": "0.5", "changeTime": 1}},
    {"enable": true, "conditions": [{"type": 6, "compareType": 2, "compareValue": 1000, "logicType": 0}],
     "result": {"type": 6, "actionType": 0, "targetValue": "200", "changeTime": 1}},
    {"enable": true, "conditions": [{"type": 1, "compareType": 1, "compareValue": 0, "logicType": 0}],
     "result": {"type": 3, "actionType": 0, "targetValue": "0", "changeTime": 1}},
    {"enable": true, "conditions": [{"type": 1, "compareType": 1, "compareValue": 0, "logicType": 0}],
     "result": {"type": 21, "actionType": 0, "targetValue": "0", "changeTime": 1}},
    {"enable": true, "conditions": [{"type": 1, "compareType": 0, "compareValue": 31, "logicType": 0}],
     "result": {"type": 1, "actionType": 0, "targetValue": "2", "changeTime": 1}}]}])";

// Gone and fired again from the pool, behind another bullet that took its
// slot: `again`, where it was.
std::function<void(PlayRig&, BulletObject_CS*&)> Refire(std::string other, std::string again) {
  // The strings are captured by value, as the returned function is called long after Refire has
  // ended. The bullet comes as a reference to the caller's pointer, so the caller goes on with the
  // new bullet.
  return [other, again](PlayRig& rig, BulletObject_CS*& b) {
    // Read before the bullet goes back to the pool and the instance is given to another.
    const eng::Vec2 at = Pos(b);
    b->Despawn();
    b->Recycle();
    rig.Step();
    // Fired ahead of the bullet under test, so that one cannot simply get its old place back.
    Fire(rig, other, {10, 10});
    b = Fire(rig, again, at, 90.0f);
  };
}

// A bullet that flies shows, at every look, what it would have shown taking
// its own steps: one run lets it fly, the other keeps the list grounded, and
// the looks come a few steps apart so that flights run unread in between.
// With events, a running change or an acceleration it shows its record,
// changer, heading and facing too; a turning facing is drawn with the same
// columns (their zeros' signs aside, which never reach a vertex).
TEST(BulletFlight, AFlyingBulletMatchesItsOwnStepsThroughWhateverHappensToIt) {
  // A poke may put another bullet in the one looked at.
  using Poke = std::function<void(PlayRig&, BulletObject_CS*&)>;
  struct Case {
    const char* name;
    // Bare JSON fields. Text that ends in a space, after a comma, asks for one of the event texts
    // above to be added; other fields are used as they stand.
    const char* fields;
    eng::Vec2 pos;
    float dir;
    // The step after which the poke runs. Steps count from 1, so 0 means no poke.
    int pokeAt;
    Poke poke;
  };
  const Poke none = [](PlayRig&, BulletObject_CS*) {};
  const Case cases[] = {
      {"plain", R"("moveSpeed": "1.7")", {0, 0}, 30.0f, 0, none},
      {"life runs out", R"("moveSpeed": "1", "lifeTime": "23")", {0, 0}, 90.0f, 0, none},
      {"leaves the screen", R"("moveSpeed": "3.1", "destroyOnOutside": true)", {150, 0}, 0.0f, 0, none},
      {"leaves, protected at first",
       R"("moveSpeed": "4", "destroyOnOutside": true, "destroyOnOutsideProtectTime": "30")",
       {180, 0},
       0.0f,
       0,
       none},
      {"speed added", R"("moveSpeed": "1")", {0, 0}, 45.0f, 9, [](PlayRig&, BulletObject_CS* b) { b->AddSpeed(0.5f); }},
      {"moved",
       R"("moveSpeed": "1")",
       {0, 0},
       45.0f,
       9,
       [](PlayRig&, BulletObject_CS* b) {
         // Goes through the transform of a bullet that may be flying, without landing it first:
         // the flight has to notice the move by itself.
         b->GetTransform()->SetPosition({-20, 5, 0});
       }},
      {"record written",
       R"("moveSpeed": "1")",
       {0, 0},
       45.0f,
       9,
       [](PlayRig&, BulletObject_CS* b) {
         // A direct write to a field gives a flight no chance to notice, so the bullet is landed
         // before it.
         b->Land();
         b->speedDirection = 200.0f;
       }},
      {"restyled",
       R"("moveSpeed": "1")",
       {0, 0},
       0.0f,
       9,
       [](PlayRig&, BulletObject_CS* b) { b->ChangeStyle(BulletStyle::LargeOrb, ColorStyle::Blue, nullptr, nullptr); }},
      {"hidden", R"("moveSpeed": "1")", {0, 0}, 0.0f, 9, [](PlayRig&, BulletObject_CS* b) { b->SetVisible(false); }},
      {"collisions off",
       R"("moveSpeed": "1")",
       {0, 0},
       0.0f,
       9,
       [](PlayRig& rig, BulletObject_CS*) { rig.Controller().collisionEnabled = false; }},
      {"destroy asked",
       R"("moveSpeed": "1")",
       {0, 0},
       0.0f,
       9,
       [](PlayRig&, BulletObject_CS* b) { b->RequestDestroy(); }},
      {"events", R"("moveSpeed": "1", )", {-60, 0}, 0.0f, 0, none},
      {"events, the player comes near",
       R"("moveSpeed": "1", )",
       {-60, 0},
       0.0f,
       16,
       [](PlayRig&, BulletObject_CS* b) {
         const eng::Vec3 p = b->GetTransform()->GetPosition();
         // Puts the player 12 away from the bullet, inside the distance of 30 that the first group
         // of kFlightEvents waits for, so the fade to an alpha of 0.5 comes.
         GameContext::playerPosition = {p.x + 12.0f, p.y, 0.0f};
       }},
      {"speed ramp",
       R"("moveSpeed": "1")",
       {0, 0},
       60.0f,
       3,
       [](PlayRig&, BulletObject_CS* b) { RampSpeed(b, 3.0f, 20); }},
      {"speed ramp turns back",
       R"("moveSpeed": "1")",
       {0, 0},
       60.0f,
       3,
       [](PlayRig&, BulletObject_CS* b) { RampSpeed(b, -1.0f, 30); }},
      {"speed ramp clamped",
       R"("moveSpeed": "1", "maxMoveSpeed": "2")",
       {0, 0},
       60.0f,
       3,
       [](PlayRig&, BulletObject_CS* b) { RampSpeed(b, 4.0f, 20); }},
      {"held values", R"("moveSpeed": "1", )", {-60, 0}, 0.0f, 0, none},
      {"a held alpha written from outside",
       R"("moveSpeed": "1", )",
       {-60, 0},
       0.0f,
       16,
       [](PlayRig&, BulletObject_CS* b) { b->SetColorAlpha(1.0f); }},
      {"a held colour drawn otherwise",
       R"("moveSpeed": "1", )",
       {-60, 0},
       0.0f,
       16,
       [](PlayRig&, BulletObject_CS* b) {
         // Changes the colour from outside while an event holds the bullet's red at 200; both runs
         // must end up showing the same.
         b->SetColor(eng::Color{0.0f, 1.0f, 0.0f, 1.0f});
       }},
      {"churn near the player",
       R"("moveSpeed": "1", )",
       {-60, 0},
       0.0f,
       16,
       // Where the player is.
       Refire(R"("useSpawnEffect": false, "moveSpeed": "0.5")",
              std::string(R"("useSpawnEffect": false, "moveSpeed": "1", )") + kHeldEvents)},
      {"accelerating with a limit",
       R"("moveSpeed": "0.5", "acceleration": "0.08", "accDir": "120", "maxMoveSpeed": "2")",
       {0, 0},
       10.0f,
       0,
       none},
      {"accelerating backward until it turns round",
       R"("moveSpeed": "-1.5", "acceleration": "0.06", "accDir": "20")",
       {0, 0},
       0.0f,
       0,
       none},
      {"accelerating, facing its own setting",
       R"("moveSpeed": "1", "acceleration": "0.03", "accDir": "200", "forwardDirSameToMoveDir": false)",
       {0, 0},
       30.0f,
       0,
       none},
      {"accelerating on scaled axes",
       R"("moveSpeed": "1", "acceleration": "0.03", "accDir": "60", "horizontalScale": "0.5")",
       {0, 0},
       0.0f,
       0,
       none},
      {"speed ramp on scaled axes",
       R"("moveSpeed": "1", "verticalScale": "0.7")",
       {0, 0},
       60.0f,
       3,
       [](PlayRig&, BulletObject_CS* b) { RampSpeed(b, 3.0f, 20); }},
      {"turning, facing the move, until the turn ends",
       R"("moveSpeed": "1.2")",
       {0, 0},
       20.0f,
       3,
       [](PlayRig&, BulletObject_CS* b) { TurnBy(b, 250.0f, 20); }},
      {"turning while accelerating with a limit",
       R"("moveSpeed": "1", "acceleration": "0.05", "accDir": "270", "maxMoveSpeed": "1.6")",
       {0, 0},
       0.0f,
       3,
       [](PlayRig&, BulletObject_CS* b) { TurnBy(b, -120.0f, 30); }},
      {"churn, accelerating",
       R"("moveSpeed": "1", "acceleration": "0.02", "accDir": "90")",
       {-60, 0},
       0.0f,
       16,
       Refire(R"("useSpawnEffect": false, "moveSpeed": "0.5", "acceleration": "0.01")",
              R"("useSpawnEffect": false, "moveSpeed": "1", "acceleration": "0.02", "accDir": "250")")},
  };
  // What one look records. For a bullet that is gone only spawned counts, and the other values
  // stay at their empty start. A new field has to be filled in at the look and compared at the
  // end, or it tests nothing.
  struct Look {
    bool spawned;
    eng::Vec3 pos;
    std::int32_t frame, bulletFrame;
    HitBound bound;
    eng::Vec2 circle;
    std::vector<eng::Vec3> drawn, columns;
    eng::Quat rotation, localRotation;
    float moveDirection, facing;
    float speed, direction, alpha;
    eng::Color color;
    std::vector<std::uint32_t> rgba;
    std::vector<std::int32_t> offsets;
    // Four numbers for each running change, one change after another: frame, curve, curve delta
    // and remaining fraction.
    std::vector<float> changer;
    // Changers back in their pools: an ended change gives its own back.
    std::size_t freeChangers;
  };
  // Gives the bytes of a value. Comparing these is stricter than comparing floats: the smallest
  // rounding difference shows, and 0 and -0 count as different.
  auto bits = [](const auto& v) {
    std::vector<unsigned char> b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Index 0 holds the run that flies, index 1 the grounded one.
    std::vector<Look> looks[2];
    int flew = 0, flewChanging = 0;
    // Changers counted from what each run starts with, enough that no
    // obtain finds the pools empty.
    std::vector<FloatValueChanger*> spare(16);
    std::vector<AngleValueChanger*> spareTurns(16);
    // All 16 are taken before any is given back. Returning each at once would hand out the same
    // one again and leave the pool with fewer spares. In these loops the name c is a changer and
    // hides the case.
    for (auto& c : spare) c = FloatValueChanger::Obtain();
    for (auto& c : spareTurns) c = AngleValueChanger::Obtain();
    for (auto* c : spare) c->Recycle();
    for (auto* c : spareTurns) c->Recycle();
    const std::size_t freeAtStart =
        ValueChangerPool::FreeCount<FloatValueChanger>() + ValueChangerPool::FreeCount<AngleValueChanger>();
    for (int run = 0; run < 2; ++run) {
      PlayRig rig;
      // Set before the bullet is fired, so the run keeps to one way of moving from its first step.
      rig.Controller().bulletList.flies = run == 0;
      std::string fields = std::string(R"("useSpawnEffect": false, )") + c.fields;
      // The case's name picks the events: one that contains "held" or begins with "churn" gets
      // kHeldEvents, and the rest get kFlightEvents. Renaming a case can therefore change what it
      // tests. The case of accelerating churn gets no events, as its fields do not end in a space.
      if (fields.back() == ' ')
        fields += std::string(c.name).find("held") != std::string::npos || std::string(c.name).find("churn") == 0
                      ? kHeldEvents
                      : kFlightEvents;
      BulletObject_CS* b = Fire(rig, fields, c.pos, c.dir);
      // Long enough for the loops in kFlightEvents: its group offset grows by 20, so the condition
      // for frame 10 comes round at 10, 30 and 50.
      for (int step = 1; step <= 60; ++step) {
        rig.Step();
        // The poke comes after the step and before the look, and is left out if the bullet is
        // already gone. It may replace b.
        if (step == c.pokeAt && b->IsSpawned()) c.poke(rig, b);
        // Undoes the pokes that switch something off, so that the bullet can also be watched
        // afterwards. With a poke at 9, collisions come back after step 14 and the bullet is shown
        // again after step 16; the look at 14 still finds it hidden.
        if (step == c.pokeAt + 5) rig.Controller().collisionEnabled = true;
        if (step == c.pokeAt + 7 && b->IsSpawned()) b->SetVisible(true);
        if (b->IsFlying()) ++flew;
        // Counts the flying steps with a running change or an acceleration, the harder part of
        // flight, apart from plain ones.
        if (b->IsFlying() && (!b->tweens.empty() || b->acceleration != 0.0f)) ++flewChanging;
        // Looks come at steps 7, 14 and so on to 56, and at the last step, 60. The six steps
        // between two looks pass without the bullet's place or record being read, as a look could
        // itself bring a flight up to date.
        if (step % 7 != 0 && step != 60) continue;
        // The quads are read only after Prepare. The renderer may have no batch, which is checked
        // here and again below.
        if (eng::SpriteBatch* batch = b->GetSpriteRenderer()->Batch()) batch->Prepare();
        Look look{b->IsSpawned(), {}, 0, 0, {}, {}, {}, {}, {}, {}, 0, 0, 0, 0, 0, {}, {}, {}, {}, 0};
        if (look.spawned) {
          look.pos = b->GetTransform()->GetPosition();
          look.frame = b->FrameTime();
          look.bulletFrame = b->BulletFrame();
          // The list keeps the hit bounds by slot, and objIndex is the bullet's slot.
          look.bound = rig.Controller().bulletList.bounds[std::size_t(b->objIndex)];
          look.circle = b->GetCollider()->circleCenter;
          if (const eng::SpriteBatch* batch = b->GetSpriteRenderer()->Batch())
            for (std::size_t i = 0; i < batch->Size(); ++i)
              if (!(batch->Quads()[i].flags & eng::SpriteBatch::kGone)) {
                const eng::SpriteBatch::Quad& q = batch->Quads()[i];
                look.drawn.push_back(q.c3);
                // Adding 0 turns -0 into 0 and leaves other numbers as they are, so the comparison
                // of bits does not trip over the sign of a zero.
                look.columns.insert(look.columns.end(), {q.c0 + eng::Vec3(0.0f), q.c1 + eng::Vec3(0.0f)});
                look.rgba.push_back(q.rgba);
              }
          look.rotation = b->GetTransform()->GetRotation();
          look.localRotation = b->GetTransform()->GetLocalRotation();
          look.moveDirection = b->GetMoveDirection();
          look.facing = b->GetFacingAngle();
          look.color = b->GetSpriteRenderer()->GetColor();
          // Settled only now, so the getters above are tested on a bullet still in flight. The
          // fields read from here on need the settled state.
          b->Settle();
          look.speed = b->moveSpeed, look.direction = b->speedDirection, look.alpha = b->colorAlpha;
          look.offsets = b->groupFrameOffsets;
          for (const ValueChanger* t : b->tweens)
            look.changer.insert(look.changer.end(), {float(t->frame), t->curve, t->curveDelta, t->remainingFraction});
          // Counted against the start. If more changers are in use than then, the unsigned
          // difference wraps round, but it does so in both runs alike, and they are only compared
          // with each other.
          look.freeChangers = ValueChangerPool::FreeCount<FloatValueChanger>() +
                              ValueChangerPool::FreeCount<AngleValueChanger>() - freeAtStart;
        }
        // Also added for a bullet that is gone, so both runs have the same number of looks.
        looks[run].push_back(look);
      }
      // Returns the bullet before the rig ends, so that the next run begins without this one's
      // bullet or its changes.
      if (b->IsSpawned()) {
        b->Despawn();
        b->Recycle();
      }
    }
    // Without this the test would pass with two grounded runs and prove nothing about flight.
    EXPECT_GT(flew, 0);
    // Here too the name decides: a case with "ramp" in it, or beginning with "turning" or
    // "accelerating", must have flown while it was changing, and not just before or after.
    if (std::string(c.name).find("ramp") != std::string::npos || std::string(c.name).find("turning") == 0 ||
        std::string(c.name).find("accelerating") == 0) {
      EXPECT_GT(flewChanging, 0);
    }
    ASSERT_EQ(looks[0].size(), looks[1].size());
    for (std::size_t i = 0; i < looks[0].size(); ++i) {
      const Look &a = looks[0][i], &g = looks[1][i];
      SCOPED_TRACE("look " + std::to_string(i));
      ASSERT_EQ(a.spawned, g.spawned);
      // Both runs have lost the bullet by this look, so there is nothing more to compare.
      if (!a.spawned) continue;
      EXPECT_EQ(bits(a.pos), bits(g.pos)) << a.pos.x << "," << a.pos.y << " vs " << g.pos.x << "," << g.pos.y;
      EXPECT_EQ(a.frame, g.frame);
      EXPECT_EQ(a.bulletFrame, g.bulletFrame);
      EXPECT_EQ(bits(a.bound), bits(g.bound));
      EXPECT_EQ(bits(a.circle), bits(g.circle));
      ASSERT_EQ(a.drawn.size(), g.drawn.size());
      for (std::size_t k = 0; k < a.drawn.size(); ++k) EXPECT_EQ(bits(a.drawn[k]), bits(g.drawn[k]));
      ASSERT_EQ(a.columns.size(), g.columns.size());
      for (std::size_t k = 0; k < a.columns.size(); ++k) EXPECT_EQ(bits(a.columns[k]), bits(g.columns[k])) << k;
      EXPECT_EQ(bits(a.rotation), bits(g.rotation));
      EXPECT_EQ(bits(a.localRotation), bits(g.localRotation));
      EXPECT_EQ(bits(a.moveDirection), bits(g.moveDirection)) << a.moveDirection << " vs " << g.moveDirection;
      EXPECT_EQ(bits(a.facing), bits(g.facing));
      EXPECT_EQ(bits(a.speed), bits(g.speed)) << a.speed << " vs " << g.speed;
      EXPECT_EQ(bits(a.direction), bits(g.direction));
      EXPECT_EQ(bits(a.alpha), bits(g.alpha));
      EXPECT_EQ(bits(a.color), bits(g.color));
      EXPECT_EQ(a.rgba, g.rgba);
      EXPECT_EQ(a.offsets, g.offsets);
      // Stops at a different number of running changes, as the loop below uses one index for both
      // lists.
      ASSERT_EQ(a.changer.size(), g.changer.size());
      for (std::size_t k = 0; k < a.changer.size(); ++k) EXPECT_EQ(bits(a.changer[k]), bits(g.changer[k])) << k;
      EXPECT_EQ(a.freeChangers, g.freeChangers);
    }
  }
}

// A flying bullet destroyed by itself leaves its transform undriven where it
// was; destroyed with its scene object, nothing of it is read again.
TEST(BulletFlight, ADestroyedFlyingBulletLeavesNoDriveBehind) {
  PlayRig rig;
  BulletObject_CS* b = Fire(rig, R"("useSpawnEffect": false, "moveSpeed": "2")", {0, 0}, 90.0f);
  rig.Step(3);
  // The test needs a bullet in flight, since a grounded one would leave no drive to clear.
  ASSERT_TRUE(b->IsFlying());
  // Taken while the bullet exists. The transform belongs to the scene object, which stays when the
  // bullet component alone is destroyed, so it can still be read afterwards.
  eng::Transform* t = b->GetTransform();
  const eng::Vec3 at = t->GetPosition();
  eng::DestroyImmediate(b);
  EXPECT_FALSE(t->IsDriven());
  // The place read during the flight must hold: ending the drive may not throw the transform back
  // to an older position.
  EXPECT_EQ(t->GetPosition(), at);
  // A further step makes the list go on without the destroyed bullet, which must no longer be
  // counted as live.
  rig.Step();
  EXPECT_EQ(rig.Controller().bulletList.liveCount, 0);
}

}  // namespace
}  // namespace qv
