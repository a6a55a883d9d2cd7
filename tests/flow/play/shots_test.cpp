/*
 * Fires player shots built in code into a headless play field, steps it and checks how they move,
 * home, hit and disappear. A test makes its PlayRig first, then its enemies and shots, because
 * shots register with the live field's controller. FireShot builds, aims and spawns a shot,
 * rig.Step advances the field, and CountingEnemy records what reaches it. Stage id and stage state
 * are globals that decide whether a shot does damage, so the damage tests guard them with
 * SessionState.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "actors/my_bullet_object.h"
#include "actors/my_plane_buff_controller.h"
#include "actors/my_plane_common_base.h"
#include "actors/my_sub_plane.h"
#include "engine/log.h"
#include "play_rig.h"
#include "stg/enemy_object.h"
#include "stg/game_context_stage.h"

namespace qv {
namespace {

// An enemy that keeps every hit it takes.
class CountingEnemy : public EnemyObject {
 public:
  // Hits are only stored, with no health to lose, so an enemy stays a valid target however much it
  // takes.
  std::vector<DamageInfo> hits;
  // Cleared by a test to make the enemy count as dead while its object stays spawned.
  bool alive = true;
  void TakeDamage(const DamageInfo& info) override { hits.push_back(info); }
  bool IsAlive() const override { return alive && IsSpawned(); }
  float Damage() const {
    float d = 0.0f;
    for (const DamageInfo& h : hits) d += h.normalDamage;
    return d;
  }
};

CountingEnemy* SpawnEnemy(eng::Vec3 at, float radius = 8.0f) {
  eng::GameObject* go = eng::GameObject::Create("enemy");
  go->GetTransform()->SetPosition(at);
  auto* c = go->AddComponent<STGCollider>();
  c->circle_radius = radius;
  auto* e = go->AddComponent<CountingEnemy>();
  e->Initialize();
  e->Spawn();
  return e;
}

// A shot of kind T built in code: a small circle with a 8x8 screen box.
template <class T>
T* MakeShot(float speed, float radius = 4.0f) {
  eng::GameObject* go = eng::GameObject::Create("shot");
  auto* c = go->AddComponent<STGCollider>();
  c->circle_radius = radius;
  auto* box = go->AddComponent<STGBoundingBox>();
  box->type = BoxType::Rectangle;
  box->width = 8.0f;
  box->height = 8.0f;
  auto* shot = go->AddComponent<T>();
  // Speed, collider and box are all set before Initialize runs.
  shot->moveSpeed = speed;
  shot->Initialize();
  return shot;
}

// Angles are in degrees, clockwise on screen: 0 flies right, -90 up and -135 to the upper left.
// The plane may be null; such a shot deals the plain 20 damage.
template <class T>
T* FireShot(eng::Vec3 at, float angle, float speed, const MyPlaneObject* plane = nullptr) {
  T* shot = MakeShot<T>(speed);
  shot->Fire(at, angle, plane);
  shot->Spawn();
  return shot;
}

eng::Vec2 Pos(const eng::Component* c) {
  const eng::Vec3 p = c->GetGameObject()->GetTransform()->GetPosition();
  return {p.x, p.y};
}

// Shots fired in play count; the run state is put back afterwards.
struct SessionState {
  // Both globals are saved before the body overwrites the state. The stage id is saved but not
  // changed here; a test may set it freely and the destructor restores it.
  SessionState() : stage(GameContext::controllerStageId), state(GameContext::stageState) {
    GameContext::stageState = GameControllerState::Play;
  }
  ~SessionState() {
    GameContext::controllerStageId = stage;
    GameContext::stageState = state;
  }
  // Empty means that no stage sequence is running, which differs from any stage number.
  std::optional<std::int32_t> stage;
  GameControllerState state;
};

// ---- life: the cull delay and the age ----

TEST(PlayerShots, AShotOffScreenStaysForItsCullDelay) {
  struct Case {
    const char* kind;
    int delay;
    // A plain function pointer, called only once the case's own rig exists. The lambdas cast to
    // the base type because their return type must match this one exactly.
    MyBulletObject* (*make)();
  } cases[] = {
      {"straight", 5,
       [] {
         return static_cast<MyBulletObject*>(FireShot<MyBulletObject>({0, 300, 0}, -90, 10));
       }},
      {"homing", 20,
       [] {
         return static_cast<MyBulletObject*>(FireShot<MyAutoTraceBullet>({0, 300, 0}, -90, 10));
       }},
      {"laser", 1,
       [] {
         return static_cast<MyBulletObject*>(FireShot<MyLaserBullet>({0, 300, 0}, -90, 10));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    PlayRig rig;
    MyBulletObject* shot = c.make();
    eng::Ref<MyBulletObject> ref(shot);
    ASSERT_FALSE(shot->IsInScreen());
    // The shot starts above the screen and flies further up, so it is outside from the first step.
    // A straight shot with delay 5 is still there after step 5 and gone after step 6.
    rig.Step(c.delay);
    ASSERT_TRUE(ref.Get() && shot->IsSpawned());
    EXPECT_EQ(shot->cullDelay, c.delay);
    rig.Step();
    // Either a destroyed or a merely despawned shot passes. The reference is tested first so that
    // the raw pointer is not read once the object is gone.
    EXPECT_FALSE(ref.Get() && shot->IsSpawned());
  }
}

TEST(PlayerShots, AShotThatNeverLeavesIsRemovedAtItsSixHundredthStep) {
  PlayRig rig;
  // Speed 0 keeps it on screen, so only its age can remove it.
  auto* shot = FireShot<MyBulletObject>({0, 0, 0}, -90, 0);
  eng::Ref<MyBulletObject> ref(shot);
  rig.Step(599);
  ASSERT_TRUE(ref.Get() && shot->IsSpawned());
  rig.Step();
  EXPECT_FALSE(ref.Get() && shot->IsSpawned());
}

TEST(PlayerShots, MovesAlongItsAngleAndRegistersAsAPlayerShot) {
  PlayRig rig;
  auto* shot = FireShot<MyBulletObject>({0, 0, 0}, 0, 10);  // to the right
  EXPECT_EQ(rig.Controller().playerBulletList.liveCount, 1);
  EXPECT_EQ(rig.Controller().playerSideBulletList.liveCount, 0);
  rig.Step(2);
  EXPECT_NEAR(Pos(shot).x, 20.0f, 1e-4f);
  EXPECT_NEAR(Pos(shot).y, 0.0f, 1e-4f);
  // Despawning puts the angle back to straight up, although this shot was fired at 0.
  shot->Despawn();
  EXPECT_FLOAT_EQ(shot->angle, -90.0f);
}

// ---- damage ----

TEST(PlayerShots, RedBuffShotsDealTwentyFiveAndKeepItAfterTheBuff) {
  PlayRig rig;
  SessionState inPlay;
  eng::GameObject* go = eng::GameObject::Create("plane");
  auto* plane = go->AddComponent<MyPlane_Velda>();
  auto* buff = eng::GameObject::Create("buff")->AddComponent<MyPlaneBuffController>();
  plane->buffController = buff;
  auto* plain = FireShot<MyBulletObject>({0, 0, 0}, -90, 0, plane);
  buff->BeginBuff(StarBuffType::Red);
  auto* red = FireShot<MyBulletObject>({0, 0, 0}, -90, 0, plane);
  // The buff ends before either damage is read, so 25 can only come from what the shot kept when
  // it was fired.
  buff->ClearBuff();
  EXPECT_FLOAT_EQ(plain->GetEffectiveDamage(), 20.0f);
  EXPECT_FLOAT_EQ(red->GetEffectiveDamage(), 25.0f);
  // What an enemy takes from it, after the buff is gone.
  CountingEnemy* e = SpawnEnemy({0, 100, 0});
  // Only the red shot is moved onto the enemy. The plain one stays 100 units away, far beyond the
  // combined radii of 4 + 8, so the single hit must be the red one's.
  red->GetTransform()->SetPosition({0, 100, 0});
  rig.Step();
  ASSERT_EQ(e->hits.size(), 1u);
  EXPECT_FLOAT_EQ(e->hits[0].normalDamage, 25.0f);
  EXPECT_FALSE(red->IsSpawned());  // an ordinary shot goes with its hit
}

TEST(PlayerShots, OnlyShotsOfTheRunningStageDoDamage) {
  struct Case {
    const char* name;
    bool controller;
    GameControllerState state;
    int changeStageTo;  // 0: stays
    float damage;
  } cases[] = {
      {"no stage sequence", false, GameControllerState::None, 0, 20.0f},
      {"fired in play", true, GameControllerState::Play, 0, 20.0f},
      {"fired outside play", true, GameControllerState::LoadingStage, 0, 0.0f},
      {"left from an earlier stage", true, GameControllerState::Play, 3, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayRig rig;
    SessionState restore;
    if (c.controller)
      GameContext::controllerStageId = 2;
    else
      GameContext::controllerStageId.reset();
    // Must follow SessionState, whose constructor sets Play, and precede the shot, which takes its
    // stage when fired.
    GameContext::stageState = c.state;
    auto* shot = FireShot<MyBulletObject>({0, 0, 0}, -90, 0);
    // -1 covers two cases that differ in damage: without a stage sequence the shot still deals 20,
    // but with one running it deals 0.
    EXPECT_EQ(shot->spawnStage, !c.controller ? -1 : c.state == GameControllerState::Play ? 2 : -1);
    // Changed after firing: the shot keeps stage 2 while the game is at 3, and the mismatch takes
    // its damage to 0.
    if (c.changeStageTo) GameContext::controllerStageId = c.changeStageTo;
    EXPECT_FLOAT_EQ(shot->GetEffectiveDamage(), c.damage);
  }
}

// ---- homing ----

TEST(PlayerShots, HomingTakesTheEarlierOfTwoEqualTargetsAndNeverRetargets) {
  PlayRig rig;
  CountingEnemy* first = SpawnEnemy({-100, 100, 0});
  CountingEnemy* second = SpawnEnemy({100, 100, 0});
  auto* shot = FireShot<MyAutoTraceBullet>({0, 0, 0}, -90, 2);
  // Both enemies are about 141.4 units away, so spawn order settles the tie.
  EXPECT_EQ(shot->FindNearestEnemy(), first);
  rig.Step();
  EXPECT_EQ(shot->target.Get(), first);
  // Far away: a fifth of the turn per step, toward the upper left (-135).
  EXPECT_NEAR(shot->angle, -90.0f - 45.0f / 5.0f, 1e-3f);
  rig.Step(3);
  // The second enemy is still alive and hittable, so an empty target from here on shows that the
  // shot does not pick a new one.
  first->alive = false;
  rig.Step();
  const float heading = shot->angle;
  EXPECT_EQ(shot->target.Get(), nullptr);
  rig.Step(5);
  EXPECT_EQ(shot->target.Get(), nullptr);
  EXPECT_FLOAT_EQ(shot->angle, heading);
  (void)second;
}

TEST(PlayerShots, HomingSkipsEnemiesThatCannotBeHitAndTurnsFullyWhenClose) {
  PlayRig rig;
  // The shielded and the dead enemy, at 10 and 12 units, are both nearer than the one at 30, so
  // choosing the last proves that both were skipped.
  CountingEnemy* shielded = SpawnEnemy({0, 10, 0});
  shielded->SetCollisionDisabled(true);
  CountingEnemy* dead = SpawnEnemy({0, 12, 0});
  dead->alive = false;
  CountingEnemy* near = SpawnEnemy({30, 0, 0});
  auto* shot = FireShot<MyAutoTraceBullet>({0, 0, 0}, -90, 0);
  rig.Step();
  EXPECT_EQ(shot->target.Get(), near);
  // A fifth of the 90-degree turn would have left it at -72.
  EXPECT_NEAR(shot->angle, 0.0f, 1e-3f);  // within 50 units: the whole turn at once
}

// ---- lasers ----

TEST(PlayerShots, ALaserHitsEveryEnemyOfItsFirstHitStepAndNoneAfter) {
  PlayRig rig;
  SessionState inPlay;
  // The centres lie at most 3 units from the shots, well inside the combined radii of 12, so all
  // three overlap both shots.
  std::vector<CountingEnemy*> first = {SpawnEnemy({0, 50, 0}), SpawnEnemy({-3, 50, 0}), SpawnEnemy({3, 50, 0})};
  auto* laser = FireShot<MyLaserBullet>({0, 50, 0}, -90, 0);
  auto* plain = FireShot<MyBulletObject>({0, 50, 0}, -90, 0);
  rig.Step();
  // The ordinary shot goes with the first enemy it hits; the laser hits all three.
  EXPECT_EQ(first[0]->hits.size(), 1u);
  // One recorded hit worth 40: the laser's 20 and the ordinary shot's 20 reach the enemy in a
  // single TakeDamage call.
  EXPECT_FLOAT_EQ(first[0]->Damage(), 40.0f);
  EXPECT_FLOAT_EQ(first[1]->Damage(), 20.0f);
  EXPECT_FLOAT_EQ(first[2]->Damage(), 20.0f);
  EXPECT_FALSE(plain->IsSpawned());
  EXPECT_TRUE(laser->IsSpawned());
  EXPECT_EQ(laser->firstHitFrame, 1);
  // Placed right on the laser, yet untouched, because the laser's first hit step has passed.
  CountingEnemy* later = SpawnEnemy({0, 50, 0});
  rig.Step();
  EXPECT_TRUE(later->hits.empty());
  for (CountingEnemy* e : first) EXPECT_EQ(e->hits.size(), 1u);
}

TEST(PlayerShots, ALaserStandsStillInItsFirstStep) {
  PlayRig rig;
  auto* laser = FireShot<MyLaserBullet>({0, 0, 0}, -90, 10);
  rig.Step();
  EXPECT_FLOAT_EQ(Pos(laser).y, 0.0f);
  rig.Step();
  EXPECT_FLOAT_EQ(Pos(laser).y, 10.0f);
}

// ---- shots bound to their option ----

struct BoundRig : PlayRig {
  // The PlayRig base is complete before this body runs, so the option is created in a ready field.
  BoundRig() {
    eng::GameObject* go = eng::GameObject::Create("option");
    go->GetTransform()->SetPosition({0, 0, 0});
    eng::GameObject* sprite = eng::GameObject::Create("sprite");
    sprite->GetTransform()->SetParent(go->GetTransform(), false);
    option = go->AddComponent<MySubPlane_Taskel>();
    option->subPlaneObj = sprite;
    option->SetShotAngle(-90.0f);
  }
  // Links both ways before firing: the shot refers to its option and the option lists the shot in
  // boundShots. Both ends must be cleared when either one goes.
  MyMotionBindBullet* FireBound(float speed) {
    auto* shot = MakeShot<MyMotionBindBullet>(speed);
    shot->SetSubPlane(option);
    option->BindShot(shot);
    shot->Fire(option->MuzzlePosition(), option->GetShotAngle(), nullptr);
    shot->Spawn();
    return shot;
  }
  MySubPlane_Taskel* option = nullptr;
};

TEST(PlayerShots, ABoundShotTurnsAroundItsOptionWithTheOptionsAngle) {
  BoundRig rig;
  MyMotionBindBullet* shot = rig.FireBound(10.0f);
  rig.Step(3);
  EXPECT_NEAR(Pos(shot).y, 30.0f, 1e-4f);
  // The option moves: the shot keeps its place relative to it.
  rig.option->GetTransform()->SetPosition({50, 0, 0});
  rig.Step();
  EXPECT_NEAR(Pos(shot).x, 50.0f, 1e-4f);
  EXPECT_NEAR(Pos(shot).y, 40.0f, 1e-4f);
  // Turned 10 degrees clockwise: the 40-unit offset turns with it and the
  // step goes along the turned heading.
  rig.option->SetShotAngle(-80.0f);
  // The offset of 40 plus a step of 10 gives 50 units along a heading 10 degrees right of up, so
  // the shot lands near (58.7, 49.2).
  rig.Step();
  const float r = 10.0f * 3.14159265f / 180.0f;
  EXPECT_NEAR(Pos(shot).x, 50.0f + 50.0f * std::sin(r), 1e-3f);
  EXPECT_NEAR(Pos(shot).y, 50.0f * std::cos(r), 1e-3f);
  EXPECT_FLOAT_EQ(shot->angle, -90.0f);  // its own angle is kept
  // No further turn: it flies on along the turned heading.
  rig.Step();
  // Now 60 units along the same heading. Applying the 10 degrees again each step would bend the
  // path away from this point.
  EXPECT_NEAR(Pos(shot).x, 50.0f + 60.0f * std::sin(r), 1e-3f);
  EXPECT_NEAR(Pos(shot).y, 60.0f * std::cos(r), 1e-3f);
}

TEST(PlayerShots, AShotOfADestroyedOptionFliesStraightOn) {
  BoundRig rig;
  MyMotionBindBullet* shot = rig.FireBound(10.0f);
  MyMotionBindBullet* gone = rig.FireBound(10.0f);
  rig.Step();
  // Despawning one shot unlinks that shot alone; the other stays in the option's list.
  gone->Despawn();
  EXPECT_EQ(rig.option->boundShots.size(), 1u);
  EXPECT_EQ(gone->subPlane.Get(), nullptr);
  eng::DestroyImmediate(rig.option->GetGameObject());
  EXPECT_EQ(shot->subPlane.Get(), nullptr);
  // Taken after the option is gone, at y = 10; two more steps of 10 must bring the shot to 30.
  const eng::Vec2 before = Pos(shot);
  rig.Step(2);
  EXPECT_NEAR(Pos(shot).x, before.x, 1e-4f);
  EXPECT_NEAR(Pos(shot).y, before.y + 20.0f, 1e-4f);
}

// ---- templates that cannot make a shot ----

TEST(PlayerShots, AMissingShotTemplateIsLoggedOnceAndFiresNothing) {
  PlayRig rig;
  eng::LogCapture log;
  eng::ResourceRef<eng::ObjectTemplate> none;
  eng::ResourceRef<eng::ObjectTemplate> absent("Player/NoSuch/no_shot");
  // A template whose root is an option, not a shot.
  eng::ResourceRef<eng::ObjectTemplate> wrong("Player/Pirell/pirell_option");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(MyBulletObject::Take(none, "test plane", "mainBulletTemplate"), nullptr);
    EXPECT_EQ(MyBulletObject::Take(absent, "test plane", "bulletTemplate"), nullptr);
    EXPECT_EQ(MyBulletObject::Take(wrong, "test plane", "bulletTemplate"), nullptr);
  }
  int lines = 0;
  for (const std::string& l : log.Lines())
    if (l.find("fires nothing") != std::string::npos) ++lines;
  // Nine calls give three lines, one per bad reference. The last two share owner and field name
  // but are still reported separately, so those names alone cannot decide what counts as a repeat.
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(rig.Controller().playerBulletList.liveCount, 0);
}

}  // namespace
}  // namespace qv
