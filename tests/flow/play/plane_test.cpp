/*
 * Plays player planes step by step in a PlayRig and checks what the steps leave behind: life
 * state, position, bullets, items, sounds and animation. The tests that play steps build the rig,
 * then a PlaneTestState, then a plane, set up keys, bullets or hooks, call rig.Step() and compare.
 * Keys, PlayerStatus, GameContext and the PlaneHitRecord hooks are global, so PlaneTestState sets
 * them to fixed values at both ends of its life, and a test's own values have to be set after it.
 * The choice of animation, the swept box and the option tables are checked by calling their
 * functions directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "actors/items.h"
#include "actors/my_plane_buff_controller.h"
#include "actors/my_plane_common_base.h"
#include "barrage/bullet_factory.h"
#include "barrage/my_plane_factory.h"
#include "engine/anim/animator.h"
#include "engine/render/sprite_renderer.h"
#include "play_rig.h"
#include "stg/enemy_object.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"
#include "stg/game_input.h"
#include "stg/item_object.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"

namespace qv {
namespace {

// Records what each step queued.
struct SoundLog : SoundEffectQueue {
  std::vector<std::string> queued;
  // The log is installed for as long as the object lives, so it has to be built before the steps
  // whose sounds are wanted. Sounds sent through PlaySEImmediate are dropped and not counted.
  SoundLog() { SoundEffects::Install(this); }
  ~SoundLog() { SoundEffects::Uninstall(this); }
  void QueueSE(std::string_view n) override { queued.emplace_back(n); }
  void PlaySEImmediate(std::string_view) override {}
  // Counts exact name matches over everything queued since the last clear; to get one step's
  // sounds, empty queued before that step.
  int Count(const std::string& n) const { return static_cast<int>(std::count(queued.begin(), queued.end(), n)); }
};

// A plane whose bomb always casts, standing in for the spell controllers.
template <class Base>
class BombingPlane : public Base {
 public:
  // The override neither checks nor spends a bomb. The window test expects one cast and a stock
  // lowered by one, so the spending happens outside TryCastSpell.
  int casts = 0;
  bool TryCastSpell(bool, bool) override {
    ++casts;
    return true;
  }
};

// Key states are static and keep their last latch, so a key still down after one case would steer
// the next plane. Live keys, the touch vector and the replay bits are all cleared, because
// moveControl and isReplay decide which of them moves the plane.
void ReleaseAllKeys() {
  for (KeyStateInfo* k : {&GameInput::keyLeft, &GameInput::keyRight, &GameInput::keyUp, &GameInput::keyDown,
                          &GameInput::keyZ, &GameInput::keyX, &GameInput::keyShift, &GameInput::virtualKeyShoot})
    k->Clear();
  GameInput::touchMoveVector = {0.0f, 0.0f};
  ReplayInput::ClearAll();
}

// Global run state each test changes, put back afterwards.
struct PlaneTestState {
  PlaneTestState() {
    Reset();
    // Tests assign hooks that capture their locals by reference. One left installed would be
    // called by a later test's steps after those locals are gone, hence the reset at both ends.
    PlaneHitRecord::recordedHitThisFrame = nullptr;
    PlaneHitRecord::recordHit = nullptr;
  }
  ~PlaneTestState() {
    Reset();
    PlaneHitRecord::recordedHitThisFrame = nullptr;
    PlaneHitRecord::recordHit = nullptr;
  }
  static void Reset() {
    ReleaseAllKeys();
    GameContext::moveControl = MoveControlType::Keyboard;
    GameContext::autoPreDeadSpell = false;
    GameContext::isReplay = false;
    GameContext::dialogActive = false;
    GameContext::debugInvincible = false;
    // The expectations count from these values. With 2 lives one death leaves 1 and is no game
    // over, and 100 is the floor of the power loss, so a death drops no items unless a test raises
    // power first.
    PlayerStatus::lifeCount = 2;
    PlayerStatus::spellcardCount = 3;
    PlayerStatus::spellcardEnabled = true;
    PlayerStatus::power = 100;
  }
};

// Builds a plane by hand instead of from a loaded template. The collider and the optional box are
// added before the plane component, so both exist when Initialize and Spawn run. A box with x of 0
// or less adds no STGBoundingBox.
template <class P>
P* SpawnCharacterPlane(eng::Vec3 position, float hitRadius = 2.0f, eng::Vec2 box = {0, 0}) {
  eng::GameObject* go = eng::GameObject::Create("plane");
  go->GetTransform()->SetPosition(position);
  auto* c = go->AddComponent<STGCollider>();
  c->type = ColliderType::Circle;
  c->circle_radius = hitRadius;
  if (box.x > 0) {
    auto* b = go->AddComponent<STGBoundingBox>();
    b->type = BoxType::Rectangle;
    b->width = box.x;
    b->height = box.y;
  }
  auto* plane = go->AddComponent<P>();
  plane->Initialize();
  plane->Spawn();
  return plane;
}

// Speed 0 keeps the bullet where it is put, so whether it touches the plane depends on the plane's
// own position and radius. Setup hands over the data and the position before Spawn.
BulletObject_CS* StillBullet(PlayRig& rig, eng::Vec2 pos) {
  BulletData d;
  eng::ReadFields(eng::ParseJson(R"({"moveSpeed": "0", "useSpawnEffect": false})"), d);
  auto data = std::make_shared<BulletRuntimeData>(BarrageCompiler::CompileBullet(d, "bullet"));
  BulletObject_CS* b = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  b->Setup(0, data, BulletType::Normal, BulletStyle::Dot, ColorStyle::Red, pos, 0.0f, nullptr, false, 0);
  b->Spawn();
  return b;
}

eng::Vec2 Pos(const BaseObject* o) {
  const eng::Vec3 p = o->GetTransform()->GetPosition();
  return {p.x, p.y};
}

// ---- the death-bomb window ----

struct WindowCase {
  const char* name;
  int bombStep;  // steps after the hit step at which X goes down; 0: never
  bool autoBomb;
  int bombs;
  bool saved;
  // Read only when saved is true; the other rows leave it at 0.
  int savedAtStep;  // the step after the hit at which the plane is Alive again
};

TEST(PlaneDeathBomb, TheWindowClosesAtTheTwentiethStep) {
  // The first two rows pin the edge from both sides: X in the 19th step after the hit still casts,
  // while X in the 20th falls into the step in which the plane dies, and the death wins. Auto-bomb
  // needs no key but does need stock: with 3 bombs it casts in the first step, with 0 the window
  // simply runs out.
  const WindowCase cases[] = {
      {"bomb at N+19 saves", 19, false, 3, true, 19},  {"bomb at N+20 is too late", 20, false, 3, false, 0},
      {"auto-bomb saves at N+1", 0, true, 3, true, 1}, {"auto-bomb without bombs dies at N+20", 0, true, 0, false, 0},
      {"no bomb dies at N+20", 0, false, 3, false, 0},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayRig rig;
    PlaneTestState state;
    GameContext::autoPreDeadSpell = c.autoBomb;
    PlayerStatus::spellcardCount = c.bombs;
    auto* plane = SpawnCharacterPlane<BombingPlane<MyPlane_Velda>>({0, -160, 0});
    // The plane can die inside the loop, so it is looked up through the Ref each time and checked
    // for null. The raw pointer is read after the loop only in the saved branch, where the plane
    // is still there.
    eng::Ref<MyPlaneObject> ref(plane);
    int deaths = 0;
    bool aliveInHandler = false;
    const auto handler = MyPlaneObject::PlaneDied.Add([&](const PlaneDeathArgs& a) {
      ++deaths;
      aliveInHandler = ref.Get() != nullptr && ref->GetGameObject() != nullptr;
      EXPECT_FALSE(a.gameOver);
    });
    rig.Step();  // step N: the hit falls after the plane's own update
    plane->OnHit();
    ASSERT_EQ(plane->lifeState, PlaneLifeState::PreDead);
    int savedAt = 0;
    for (int k = 1; k <= 20 && ref.Get(); ++k) {
      // k starts at 1, so a bombStep of 0 matches no step. Latching false in the other steps keeps
      // X down for a single step: with bombStep 19 it is up through 18, down in 19 and up again in
      // 20.
      GameInput::keyX.Latch(k == c.bombStep);
      rig.Step();
      // The check for 0 keeps the first step in which the plane is Alive again; later steps would
      // otherwise overwrite it.
      if (ref.Get() && ref->lifeState == PlaneLifeState::Alive && savedAt == 0) savedAt = k;
      // A plane that is not saved must last through step 19. Together with the one death expected
      // after the loop, this pins the death to step 20.
      if (k < 20 && !c.saved) {
        ASSERT_EQ(deaths, 0) << "died early at N+" << k;
      }
    }
    // PlaneDied is static and the handler captures locals of this iteration, so it has to be
    // removed before they go out of scope.
    MyPlaneObject::PlaneDied.Remove(handler);
    if (c.saved) {
      EXPECT_EQ(savedAt, c.savedAtStep);
      EXPECT_EQ(plane->casts, 1);
      EXPECT_EQ(PlayerStatus::spellcardCount, c.bombs - 1);
      EXPECT_EQ(deaths, 0);
    } else {
      EXPECT_EQ(deaths, 1);
      EXPECT_EQ(PlayerStatus::lifeCount, 1);
      // It died inside its own step, on a live object; the scene object goes afterwards.
      EXPECT_TRUE(aliveInHandler);
      eng::GameObject* go = ref.Get() ? ref->GetGameObject() : nullptr;
      ASSERT_NE(go, nullptr);
      EXPECT_EQ(ref->lifeState, PlaneLifeState::Dead);
      EXPECT_FALSE(ref->IsSpawned());
      EXPECT_EQ(GameContext::player.Get(), nullptr);
    }
    ReleaseAllKeys();
  }
}

TEST(PlaneDeathBomb, TheLastLifeEndsTheRun) {
  PlayRig rig;
  PlaneTestState state;
  // lifeCount holds the spare lives. With none left the death ends the run, and the count has to
  // stay at 0 instead of dropping to -1.
  PlayerStatus::lifeCount = 0;
  auto* plane = SpawnCharacterPlane<MyPlane_Pirell>({0, -160, 0});
  bool gameOver = false;
  const auto handler = MyPlaneObject::PlaneDied.Add([&](const PlaneDeathArgs& a) { gameOver = a.gameOver; });
  plane->OnHit();
  // Without a bomb the window takes exactly these 20 steps; after 19 the handler would not have
  // run yet.
  rig.Step(20);
  MyPlaneObject::PlaneDied.Remove(handler);
  EXPECT_TRUE(gameOver);
  EXPECT_EQ(PlayerStatus::lifeCount, 0);
}

// ---- what a miss leaves behind ----

// The plane's death clears the bullets around it (no items from them) and
// fans half of the power it loses out upward as power items.
TEST(PlaneDeath, AMissClearsTheBulletsAroundAndFansOutHalfTheLostPower) {
  // The loss is 16 but stops at the floor of 100, and half of it, rounded down, becomes items. 216
  // loses 16 and drops 8; 103 loses 3 and drops 3 / 2 = 1; 101 loses 1 and drops none.
  struct Case {
    int power;
    int powerAfter;
    int items;
  } cases[] = {{216, 200, 8}, {117, 101, 8}, {400, 384, 8}, {101, 100, 0}, {100, 100, 0}, {103, 100, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    PlayRig rig;
    PlaneTestState state;
    PlayerStatus::power = c.power;
    auto* plane = SpawnCharacterPlane<MyPlane_Pirell>({30, -100, 0});
    // One bullet is 40 units above the plane and the other 300, so the clearing circle has to
    // reach the first and leave the second.
    BulletObject_CS* near = StillBullet(rig, {30, -60});
    BulletObject_CS* far = StillBullet(rig, {30, 200});
    plane->OnHit();
    rig.Step(20);  // dies in the 20th step after the hit
    ASSERT_EQ(GameContext::player.Get(), nullptr);
    EXPECT_EQ(PlayerStatus::power, c.powerAfter);
    // itemList can hold null slots, so they are filtered out before the items are counted and
    // indexed.
    std::vector<ItemObject*> items;
    for (ItemObject* item : rig.Controller().itemList)
      if (item) items.push_back(item);
    ASSERT_EQ(items.size(), static_cast<std::size_t>(c.items));
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_NE(dynamic_cast<ItemObject_PowerPoint*>(items[i]), nullptr);
      // Launched at 5 against its own brake; the death step has moved it once.
      EXPECT_GT(items[i]->GetSpeed(), 4.5f);
      EXPECT_LE(items[i]->GetSpeed(), 5.0f);
      EXPECT_NEAR(items[i]->accelDirection, items[i]->GetMoveDirection() + 180.0f, 1e-4f);
      EXPECT_NEAR(items[i]->GetTransform()->GetPosition().x, 30.0f, 5.0f);
      EXPECT_GT(items[i]->GetTransform()->GetPosition().y, -100.0f) << "upward";
    }
    // Angles are in degrees and -90 is straight up. Eight evenly spaced items are 11.4 apart: 7
    // gaps make 79.8, so the ends lie at -90 - 39.9 = -129.9 and -90 + 39.9 = -50.1. A single item
    // goes straight up.
    if (c.items == 8) {
      EXPECT_NEAR(items.front()->GetMoveDirection(), -129.9f, 1e-3f);
      EXPECT_NEAR(items.back()->GetMoveDirection(), -50.1f, 1e-3f);
    } else if (c.items == 1) {
      EXPECT_NEAR(items.front()->GetMoveDirection(), -90.0f, 1e-4f);
    }
    // The circle grows 15 a step from 2: 40 units away within 3 steps.
    for (int k = 0; k < 3; ++k) rig.field->logicObjController.Step();
    // Three steps bring the radius to 2 + 3 * 15 = 47, past the bullet at 40 and far short of the
    // one at 300. Just logicObjController is stepped for this, not the whole rig.
    EXPECT_FALSE(near->IsSpawned());
    EXPECT_TRUE(far->IsSpawned());
    for (ItemObject* item : rig.Controller().itemList)
      if (item) {
        EXPECT_NE(dynamic_cast<ItemObject_PowerPoint*>(item), nullptr) << "the cleared bullets leave nothing";
      }
  }
}

// The fan of many items is squeezed into 80 degrees.
TEST(PlaneDeath, AWideFanOfPowerItemsIsSqueezedIntoEightyDegrees) {
  PlayRig rig;
  PlaneTestState state;
  PlayerStatus::power = 400;
  // No plane is needed for this call. A loss of 40 gives 20 items; at the 11.4 degrees of the
  // eight-item fan, 19 gaps would take 216.6 degrees, so the gap shrinks to 80 / 19, about 4.21,
  // and the ends land 40 degrees to either side of -90.
  MyPlaneCommonBase::LosePowerAndDrop(40, {0, -100, 0});
  std::vector<float> directions;
  for (ItemObject* item : rig.Controller().itemList)
    if (item) directions.push_back(item->GetMoveDirection());
  ASSERT_EQ(directions.size(), 20u);
  EXPECT_NEAR(directions.front(), -130.0f, 1e-4f);
  EXPECT_NEAR(directions.back(), -50.0f, 1e-3f);
  EXPECT_NEAR(directions[1] - directions[0], 80.0f / 19.0f, 1e-4f);
}

// ---- the playback hit gate ----

struct GateCase {
  const char* name;
  bool playback;
  std::vector<int> list;  // the record's hit frames (when playback)
  // Tells a record without a list from one whose list is empty. The first answers nullopt and
  // leaves the decision to contact; the second answers false in each frame, so not even a bullet
  // on the plane hits.
  bool hasList;
  bool bulletOnPlane;
  bool hit;
};

TEST(PlaneHitGate, OnlyRecordedFramesHitDuringPlayback) {
  const GateCase cases[] = {
      {"live: contact hits", false, {}, false, true, true},
      {"record without a list: contact hits", true, {}, false, true, true},
      {"recorded frame hits with nothing near", true, {3}, true, false, true},
      {"unrecorded contact does nothing", true, {7}, true, true, false},
      {"an empty list never hits", true, {}, true, true, false},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayRig rig;
    PlaneTestState state;
    int frame = 0;
    int recorded = 0;
    if (c.playback) {
      // A value from this hook overrules contact in both directions, and nullopt hands the
      // decision back. The hook reads frame by reference, so its answer follows the loop below:
      // with the list {3} it is true just while frame is 3.
      PlaneHitRecord::recordedHitThisFrame = [&]() -> std::optional<bool> {
        if (!c.hasList) return std::nullopt;
        return std::find(c.list.begin(), c.list.end(), frame) != c.list.end();
      };
    }
    // A hit is expected to be reported once during playback too, not just in live play.
    PlaneHitRecord::recordHit = [&] { ++recorded; };
    auto* plane = SpawnCharacterPlane<MyPlane_Velda>({0, -100, 0});
    if (c.bulletOnPlane) StillBullet(rig, {0, -100});
    bool hit = false;
    // The loop ends at the hit, but ++frame still runs once more, so the hit frame is frame - 1: a
    // hit in step 3 leaves frame at 4. The 7 in the unrecorded row lies beyond the five steps
    // played.
    for (frame = 1; frame <= 5 && !hit; ++frame) {
      rig.Step();
      hit = plane->lifeState == PlaneLifeState::PreDead;
    }
    EXPECT_EQ(hit, c.hit);
    EXPECT_EQ(recorded, c.hit ? 1 : 0);
    if (c.hit && c.hasList) {
      EXPECT_EQ(frame - 1, c.list[0]);
    }
  }
}

TEST(PlaneHitGate, InvincibilitySkipsContactButNotARecordedFrame) {
  PlayRig rig;
  PlaneTestState state;
  auto* plane = SpawnCharacterPlane<MyPlane_Velda>({0, -100, 0});
  // 100 steps of protection outlast the four played here, so the final hit cannot come from it
  // running out. What changes before the last step is the hook that answers true.
  plane->SetInvincible(100, true);
  StillBullet(rig, {0, -100});
  rig.Step(3);
  EXPECT_EQ(plane->lifeState, PlaneLifeState::Alive);
  PlaneHitRecord::recordedHitThisFrame = [] { return std::optional<bool>(true); };
  rig.Step();
  EXPECT_EQ(plane->lifeState, PlaneLifeState::PreDead);
}

// ---- contact with enemies and items ----

// An enemy the plane can touch; a boss whose last attack has ended answers
// IsAlive false while she drifts off.
class ContactEnemy : public EnemyObject {
 public:
  bool alive = true;
  bool IsAlive() const override { return alive; }
};

ContactEnemy* SpawnContactEnemy(eng::Vec2 at, bool alive) {
  eng::GameObject* go = eng::GameObject::Create("enemy");
  go->GetTransform()->SetPosition({at.x, at.y, 0});
  // The collider goes on before the enemy component, and alive is set before Spawn, so the first
  // step already sees the wanted answer.
  go->AddComponent<STGCollider>()->circle_radius = 16.0f;
  auto* e = go->AddComponent<ContactEnemy>();
  e->alive = alive;
  e->Initialize();
  e->Spawn();
  return e;
}

TEST(PlaneContact, OnlyALivingEnemyHitsThePlane) {
  for (bool alive : {true, false}) {
    SCOPED_TRACE(alive ? "alive" : "no longer alive");
    PlayRig rig;
    PlaneTestState state;
    auto* plane = SpawnCharacterPlane<MyPlane_Velda>({0, -100, 0});
    // The enemy sits on the plane's own position in both runs, so the shapes overlap either way
    // and IsAlive alone decides the hit.
    SpawnContactEnemy({0, -100}, alive);
    rig.Step();
    EXPECT_EQ(plane->lifeState == PlaneLifeState::PreDead, alive);
  }
}

TEST(PlaneContact, TouchedItemsStartTheirCollectionExceptInTheStepOfAHit) {
  struct Case {
    const char* name;
    DropItemType type;
    bool bulletOnPlane;
    bool invincible;
    bool gaining;
  } cases[] = {
      {"a touched point item", DropItemType::ScorePoint, false, false, true},
      {"a star shard, which nothing else collects", DropItemType::StarShard, false, false, true},
      {"invincible: no hit, the touch still collects", DropItemType::ScorePoint, true, true, true},
      {"the step of a hit collects nothing", DropItemType::ScorePoint, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayRig rig;
    PlaneTestState state;
    // Wide enough to touch the item wherever its first step takes it.
    auto* plane = SpawnCharacterPlane<MyPlane_Velda>({0, -100, 0}, 12.0f);
    if (c.invincible) plane->SetInvincible(100, false);
    if (c.bulletOnPlane) StillBullet(rig, {0, -100});
    ItemObject* item = rig.factories.itemFactory.Acquire(c.type);
    ASSERT_NE(item, nullptr);
    item->SetPosition({0, -100, 0});
    item->GetTransform()->SetPosition({0, -100, 0});  // a shard enters from the top
    item->Spawn();
    rig.Step();
    // A bullet on the plane is a hit unless the plane is invincible. The last row shows that the
    // hit takes precedence: the item is touched in the same step but must not start its
    // collection.
    EXPECT_EQ(plane->lifeState == PlaneLifeState::PreDead, c.bulletOnPlane && !c.invincible);
    EXPECT_EQ(item->IsGaining(), c.gaining);
  }
}

// ---- the sweep against fast moves ----

TEST(PlaneSweep, TheSweptBoxLeavesOutTheLead) {
  // A move of 20 upward with a hit radius of 2. The extents are half sizes, so 12.5 ± 7.5 covers y
  // from 5 to 20, and the first 5 units are the lead. axisX runs along the move, axisY at right
  // angles to it, and extents_h is the radius.
  const OBB box = MyPlaneObject::BuildSweptBox({0, 0}, {0, 20}, 2.0f);
  EXPECT_FLOAT_EQ(box.center.x, 0.0f);
  EXPECT_FLOAT_EQ(box.center.y, 12.5f);
  EXPECT_FLOAT_EQ(box.extents_w, 7.5f);
  EXPECT_FLOAT_EQ(box.extents_h, 2.0f);
  EXPECT_FLOAT_EQ(box.axisX.y, 1.0f);
  EXPECT_FLOAT_EQ(box.axisY.x, -1.0f);
}

TEST(PlaneSweep, AFastMoveHitsABulletItJumpedOver) {
  struct Case {
    float speed;
    float bulletAt;  // along the move, from the start
    bool hit;
  } cases[] = {
      {30.0f, 15.0f, true},   // inside the swept box only
      {30.0f, 1.0f, false},   // within the lead: left to the start circle
      {30.0f, 38.0f, false},  // beyond the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed * 100 + c.bulletAt);
    PlayRig rig;
    PlaneTestState state;
    auto* plane = SpawnCharacterPlane<MyPlane_Velda>({0, -100, 0}, 0.5f);
    plane->normalSpeed = c.speed;
    BulletObject_CS* b = StillBullet(rig, {0, -100 + c.bulletAt});
    // Guards the distances in the table. With a combined reach under 4, neither the start at 0 nor
    // the end at 30 touches a bullet at 15, so the sweep alone can find it; the one at 38 is 8
    // past the end.
    ASSERT_LT(b->GetCollider()->GetScaledRadius() + 0.5f, 4.0f);
    GameInput::keyUp.Latch(true);
    rig.Step();
    EXPECT_FLOAT_EQ(Pos(plane).y, -100 + c.speed);
    EXPECT_EQ(plane->lifeState == PlaneLifeState::PreDead, c.hit);
  }
}

// ---- movement ----

TEST(PlaneMove, KeyboardDiagonalsAreAsFastAsStraightMoves) {
  struct Case {
    // A diagonal gives 4.5 / sqrt(2), about 3.18 on each axis, whose combined length is 4.5 again.
    // Focus brings Velda down to 2 a step, and opposite keys cancel out.
    bool left, right, up, down, focus;
    eng::Vec2 moved;
  } cases[] = {
      {false, true, false, false, false, {4.5f, 0}},
      {false, true, true, false, false, {4.5f / std::sqrt(2.0f), 4.5f / std::sqrt(2.0f)}},
      {true, false, false, true, true, {-2.0f / std::sqrt(2.0f), -2.0f / std::sqrt(2.0f)}},
      {true, true, false, false, false, {0, 0}},
  };
  for (const Case& c : cases) {
    PlayRig rig;
    PlaneTestState state;
    auto* plane = SpawnCharacterPlane<MyPlane_Velda>({0, 0, 0});
    GameInput::keyLeft.Latch(c.left);
    GameInput::keyRight.Latch(c.right);
    GameInput::keyUp.Latch(c.up);
    GameInput::keyDown.Latch(c.down);
    GameInput::keyShift.Latch(c.focus);
    rig.Step();
    EXPECT_NEAR(Pos(plane).x, c.moved.x, 1e-4);
    EXPECT_NEAR(Pos(plane).y, c.moved.y, 1e-4);
  }
}

TEST(PlaneMove, ReplayPlaybackReadsTheReplayedKeys) {
  PlayRig rig;
  PlaneTestState state;
  GameContext::isReplay = true;
  auto* plane = SpawnCharacterPlane<MyPlane_Taskel>({0, 0, 0});
  GameInput::keyRight.Latch(true);  // live keys are ignored in playback
  // The replayed key contradicts the live one, so the sign of x tells which was read: at Taskel's
  // 5 a step it is -5 from the replay and would be +5 from the keyboard.
  ReplayInput::SetKeyBits(static_cast<std::int32_t>(ReplayKey::KeyLeft));
  rig.Step();
  EXPECT_FLOAT_EQ(Pos(plane).x, -5.0f);
}

TEST(PlaneMove, TheTouchPadMovesByItsDeltaInsideTheBox) {
  PlayRig rig;
  PlaneTestState state;
  GameContext::moveControl = MoveControlType::Touchpad;
  // 180 + 7 would be 187, but a box 32 wide may go no further than 192 - 16 = 176, so x is clamped
  // while y takes its -3 unchanged. The later delta of -500 stops at -224 + 24 = -200.
  auto* plane = SpawnCharacterPlane<MyPlane_Wenla>({180, 0, 0}, 2.0f, {32, 48});
  GameInput::touchMoveVector = {7.0f, -3.0f};  // more than the keyboard speed: the pad is unscaled
  rig.Step();
  EXPECT_FLOAT_EQ(Pos(plane).x, 192.0f - 16.0f);
  EXPECT_FLOAT_EQ(Pos(plane).y, -3.0f);
  GameInput::touchMoveVector = {0.0f, -500.0f};
  rig.Step();
  EXPECT_FLOAT_EQ(Pos(plane).y, 24.0f - 224.0f);
}

// ---- the move animation ----

TEST(PlaneMoveAnim, TheTableChoosesStateAndTime) {
  // The start time carries the pose over. Going back from a begin clip to its end clip, or the
  // reverse, starts at 1 - t = 0.75; from stay or idle there is nothing to carry, so 0. A crossing
  // clip opens with the end phase: from move_left_end it continues at t = 0.25, from
  // move_left_begin at 0.75. Without smooth no crossing clip is chosen.
  struct Case {
    MoveAnimState req;
    const char* cur;
    bool smooth;
    const char* play;
    float from;  // t is 0.25
  } cases[] = {
      {MoveAnimState::MoveRight, "move_right_end", false, "move_right_begin", 0.75f},
      {MoveAnimState::MoveRight, "move_left_stay", false, "move_right_begin", 0.0f},
      {MoveAnimState::MoveRight, "move_left_begin", true, "move_left_end_to_right_begin", 0.75f},
      {MoveAnimState::MoveRight, "move_left_stay", true, "move_left_end_to_right_begin", 0.0f},
      {MoveAnimState::MoveRight, "move_left_end", true, "move_left_end_to_right_begin", 0.25f},
      {MoveAnimState::MoveRight, "idle", true, "move_right_begin", 0.0f},
      {MoveAnimState::MoveLeft, "move_left_end", true, "move_left_begin", 0.75f},
      {MoveAnimState::MoveLeft, "move_right_begin", true, "move_right_end_to_left_begin", 0.75f},
      {MoveAnimState::MoveLeft, "move_right_end", true, "move_right_end_to_left_begin", 0.25f},
      {MoveAnimState::MoveLeft, "move_right_stay", false, "move_left_begin", 0.0f},
      {MoveAnimState::Idle, "move_left_begin", false, "move_left_end", 0.75f},
      {MoveAnimState::Idle, "move_right_stay", false, "move_right_end", 0.0f},
      {MoveAnimState::Idle, "move_right_end_to_left_begin", false, "idle", 0.0f},
      {MoveAnimState::Idle, "move_right_end_to_left_begin", true, "move_right_end", 0.25f},
      {MoveAnimState::Idle, "move_left_end_to_right_begin", true, "move_left_end", 0.25f},
      {MoveAnimState::Idle, "move_left_end", true, "idle", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cur) + " -> " + c.play);
    const MoveAnimChoice got = ChooseMoveAnim(c.req, c.cur, 0.25f, c.smooth);
    EXPECT_STREQ(got.state, c.play);
    EXPECT_FLOAT_EQ(got.from, c.from);
  }
}

// ---- invincibility and stage start ----

TEST(PlaneInvincibility, BlinksEveryFifthStepThenEndsOpaque) {
  PlayRig rig;
  PlaneTestState state;
  auto* plane = SpawnCharacterPlane<MyPlane_Velda>({0, 0, 0});
  plane->SetInvincible(30, true);
  // A toggle is seen by comparing blinkDimmed with its value after the previous step, and is dated
  // by the plane's frame time. Here the plane dims at 5, is bright at 10, dims at 15 and is bright
  // at 20, and so enters the final stretch already bright.
  std::vector<int> toggles;
  bool dimmed = false;
  // Two steps more than the 30 granted, so the checks below see the state after the invincibility
  // has run out.
  for (int i = 0; i < 32; ++i) {
    rig.Step();
    if (plane->blinkDimmed != dimmed) toggles.push_back(plane->GetFrameTime());
    dimmed = plane->blinkDimmed;
  }
  // Every fifth step while more than 11 are left; at 11 left a dimmed plane turns bright.
  EXPECT_EQ(toggles, (std::vector<int>{5, 10, 15, 20}));
  EXPECT_FALSE(plane->IsInvincible());
  EXPECT_FLOAT_EQ(plane->primaryAlpha, 1.0f);

  plane->SetInvincible(100, true);
  rig.Step(5);
  // The plane has to be dimmed at this point, or the checks after OnStageStart would pass without
  // anything having been restored.
  ASSERT_TRUE(plane->blinkDimmed);
  plane->OnStageStart();
  EXPECT_FALSE(plane->IsInvincible());
  EXPECT_FALSE(plane->blinkDimmed);
  EXPECT_FLOAT_EQ(plane->primaryAlpha, 1.0f);
  EXPECT_EQ(plane->GetFrameTime(), 0);
}

// ---- shooting per character, under the touch pad and the virtual shot key ----

TEST(PlaneShooting, EachCharacterKeepsItsCadences) {
  struct Case {
    PlayerCharacter who;
    // Options keep a rhythm of their own: over 30 steps, 6 volleys are one per 5 steps, 30 are one
    // per step and 3 are one per 10. The main shot is expected every third step for all four
    // characters.
    int optionVolleys;  // in 30 steps
  } cases[] = {{PlayerCharacter::Velda, 6},
               {PlayerCharacter::Taskel, 30},
               {PlayerCharacter::Pirell, 6},
               {PlayerCharacter::Wenla, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.who));
    PlayRig rig;
    PlaneTestState state;
    SoundLog sounds;
    GameContext::moveControl = MoveControlType::Touchpad;
    MyPlaneCommonBase* plane = nullptr;
    switch (c.who) {
      case PlayerCharacter::Velda: plane = SpawnCharacterPlane<MyPlane_Velda>({0, -160, 0}); break;
      case PlayerCharacter::Taskel: plane = SpawnCharacterPlane<MyPlane_Taskel>({0, -160, 0}); break;
      case PlayerCharacter::Pirell: plane = SpawnCharacterPlane<MyPlane_Pirell>({0, -160, 0}); break;
      case PlayerCharacter::Wenla: plane = SpawnCharacterPlane<MyPlane_Wenla>({0, -160, 0}); break;
    }
    TouchPadScheme pad;
    VirtualButtonState::keyZ = false;  // the Z key does not shoot under the touch pad
    std::vector<int> shotSteps;
    for (int step = 1; step <= 30; ++step) {
      // Ten steps of +1 and twenty of -0.5 add up to 0, so the final x checks that the pad goes on
      // moving the plane while it fires.
      VirtualButtonState::SetMoveVector({step <= 10 ? 1.0f : -0.5f, 0.0f});
      GameInput::Latch();
      // Emptied before each step so that a shot sound can be dated to the step that queued it.
      sounds.queued.clear();
      rig.Step();
      const int n = sounds.Count("se_plst00");
      ASSERT_LE(n, 1);
      if (n) shotSteps.push_back(step);
    }
    std::vector<int> expected;
    for (int s = 3; s <= 30; s += 3) expected.push_back(s);
    EXPECT_EQ(shotSteps, expected);
    EXPECT_EQ(plane->optionVolleys, c.optionVolleys);
    EXPECT_FLOAT_EQ(Pos(plane).x, 10.0f - 10.0f);
  }
}

TEST(PlaneShooting, NoShotInADialogNorWhileTaskelsBeamRuns) {
  PlayRig rig;
  PlaneTestState state;
  SoundLog sounds;
  auto* plane = SpawnCharacterPlane<MyPlane_Taskel>({0, 0, 0});
  // Z stays down to the end, and so does the right key latched below; the differences between the
  // three phases come from dialogActive and beam mode alone.
  GameInput::keyZ.Latch(true);
  GameContext::dialogActive = true;
  GameInput::keyRight.Latch(true);
  rig.Step(6);
  EXPECT_EQ(plane->mainVolleys, 0);
  EXPECT_FLOAT_EQ(Pos(plane).x, 30.0f);  // it still moves
  GameContext::dialogActive = false;
  plane->SetBeamMode(true);
  rig.Step(6);
  EXPECT_EQ(plane->mainVolleys, 0);
  EXPECT_EQ(plane->optionVolleys, 0);
  // Beam mode holds back both kinds of volley and also slows the plane to 1.6 a step, whereas the
  // dialog left it at its usual 5: 6 * 5 = 30.
  EXPECT_FLOAT_EQ(Pos(plane).x, 30.0f + 6 * 1.6f);
  plane->SetBeamMode(false);
  // The 12 blocked steps are not saved up: three free steps give one volley. The log is not
  // cleared in this test, so a count of 1 also shows that the blocked steps were silent.
  rig.Step(3);
  EXPECT_EQ(plane->mainVolleys, 1);
  EXPECT_EQ(sounds.Count("se_plst00"), 1);
}

// ---- the characters' templates ----

TEST(PlaneTemplates, EachCharacterLoadsFliesAndShowsItsFocus) {
  const PlayerCharacter all[] = {PlayerCharacter::Velda, PlayerCharacter::Taskel, PlayerCharacter::Pirell,
                                 PlayerCharacter::Wenla};
  for (PlayerCharacter who : all) {
    SCOPED_TRACE(MyPlaneFactory::PathOf(who));
    PlayRig rig;
    PlaneTestState state;
    MyPlaneFactory& f = rig.factories.myPlaneFactory;
    // The template has to be loaded before CreatePlane. Nothing is added by hand here, so the
    // collider, box, animator and marker checked below come with the created plane, which still
    // needs its Spawn call.
    ASSERT_TRUE(rig.LoadPlane(who));
    MyPlaneObject* plane = f.CreatePlane(who, {0, -160, 0});
    ASSERT_NE(plane, nullptr);
    plane->Spawn();
    EXPECT_EQ(plane->GetCharacter(), who);
    EXPECT_EQ(GameContext::player.Get(), plane);
    // The hit shape sits on the marker's parent; the box clamps to the field.
    ASSERT_NE(plane->GetCollider(), nullptr);
    EXPECT_NE(plane->GetCollider()->GetGameObject(), plane->GetGameObject());
    EXPECT_FLOAT_EQ(plane->GetCollider()->circle_radius, 2.0f);
    ASSERT_NE(plane->GetBoundingBox(), nullptr);
    ASSERT_NE(plane->buffController.Get(), nullptr);
    eng::Animator* anim = plane->anim.Get();
    ASSERT_NE(anim, nullptr);
    eng::GameObject* marker = plane->spHitPoint->GetGameObject();
    EXPECT_FALSE(marker->ActiveSelf());

    rig.stage.engine.Frame();  // the animator starts in its default state
    GameInput::keyLeft.Latch(true);
    GameInput::keyShift.Latch(true);
    rig.Step();
    EXPECT_EQ(anim->GetCurrentStateName(), "move_left_begin");
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_TRUE(plane->slowEffectObj->ActiveSelf());
    anim->Update(0.1f);  // halfway into the bank
    // These checks fix the starting point of the reversal: the plane is well into the begin clip
    // and smooth reversing is on. With it off, the next step would choose move_right_begin instead
    // of the crossing clip.
    ASSERT_GT(anim->GetCurrentNormalizedTime(), 0.3) << anim->GetCurrentStateName();
    ASSERT_TRUE(plane->useSmoothReverseMoveAnim);
    ASSERT_EQ(anim->GetCurrentStateName(), "move_left_begin");
    GameInput::keyLeft.Latch(false);
    GameInput::keyRight.Latch(true);
    GameInput::keyShift.Latch(false);
    rig.Step();
    EXPECT_EQ(anim->GetCurrentStateName(), "move_left_end_to_right_begin");
    EXPECT_FALSE(marker->ActiveSelf());
    // Pushed into the corner: the 32x48 box stays inside the field.
    GameInput::keyDown.Latch(true);
    // Right is still held, so the plane moves diagonally. Velda, at about 3.18 per axis, could
    // cover 636 units in 200 steps, far more than the way to the corner, so the result is the
    // clamp: x 176 and y -200.
    rig.Step(200);
    EXPECT_FLOAT_EQ(Pos(plane).x, 192.0f - 16.0f);
    EXPECT_FLOAT_EQ(Pos(plane).y, -224.0f + 24.0f);
    ReleaseAllKeys();
  }
}

// ---- the characters' option tables ----

template <typename List>
auto Vec(const List& l) {
  // Copies the list type a table returns into a vector, taking the element type from its iterator,
  // so that EXPECT_EQ can compare it with a literal vector.
  return std::vector<std::decay_t<decltype(*l.begin())>>(l.begin(), l.end());
}

TEST(CharacterShootingTables, OptionAnglesAndVolleys) {
  using C = CharacterShooting;
  // Velda at power 2, focused: both pairs from the first shooter.
  EXPECT_EQ(Vec(C::VeldaNeedleShooters(2)), (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(Vec(C::VeldaNeedleShooters(4)), (std::vector<std::int32_t>{0, 0, 1, 2}));
  // Taskel with 2 options: the angles jump with the focus.
  EXPECT_FLOAT_EQ(C::OptionAngle(PlayerCharacter::Taskel, 2, 0, false), -92.0f);
  // The arguments are the number of options, the index of this one counted from 0, and the focus.
  // Focus is a plain bool, so option 0 of 2 goes from -92 to -83 with no angle in between.
  EXPECT_FLOAT_EQ(C::OptionAngle(PlayerCharacter::Taskel, 2, 0, true), -83.0f);
  EXPECT_FLOAT_EQ(C::OptionAngle(PlayerCharacter::Taskel, 4, 2, true), -93.0f);
  // Wenla with 3 options unfocused: the third fan points down.
  EXPECT_FLOAT_EQ(C::OptionAngle(PlayerCharacter::Wenla, 3, 2, false), 90.0f);
  EXPECT_FLOAT_EQ(C::OptionAngle(PlayerCharacter::Wenla, 4, 3, false), 45.0f);
  EXPECT_FLOAT_EQ(C::OptionAngle(PlayerCharacter::Wenla, 4, 3, true), -90.0f);
  const std::vector<float> fan = Vec(C::OptionVolley(PlayerCharacter::Wenla, 90.0f, false));
  // 15 shots centred on 90 have 14 gaps over 120 degrees, about 8.57 each, which puts the ends at
  // 30 and 150.
  ASSERT_EQ(fan.size(), 15u);
  EXPECT_FLOAT_EQ(fan.front(), 30.0f);
  EXPECT_FLOAT_EQ(fan.back(), 150.0f);
  // A single shot has no gaps to spread over, so it leaves at the centre angle and the third
  // argument has no effect.
  EXPECT_EQ(Vec(C::Fan(10.0f, 1, 24.0f)), (std::vector<float>{10.0f}));
  // Focus narrows the volley to 5 shots, 6 degrees apart, within 12 degrees of straight up.
  const std::vector<float> focusedFan = Vec(C::OptionVolley(PlayerCharacter::Wenla, -90.0f, true));
  EXPECT_EQ(focusedFan, (std::vector<float>{-102.0f, -96.0f, -90.0f, -84.0f, -78.0f}));
  // Pirell with 4 options unfocused: 12 option shots a volley.
  std::size_t pirellShots = 0;
  // Adds up the volleys of all four options; the total is what is checked, not how it is split
  // between them.
  for (int i = 0; i < 4; ++i)
    pirellShots +=
        C::OptionVolley(PlayerCharacter::Pirell, C::OptionAngle(PlayerCharacter::Pirell, 4, i, false), false).size();
  EXPECT_EQ(pirellShots, 12u);
  EXPECT_FLOAT_EQ(C::OptionAngle(PlayerCharacter::Pirell, 2, 1, false), -84.84f);
  // One entry per option. With four, Pirell's outer two share 0 and the inner two share 1, while
  // Wenla's are paired by index; with three, Wenla's all stay at 0.
  EXPECT_EQ(C::OptionSortingOrders(PlayerCharacter::Pirell, 4), (std::vector<std::int32_t>{0, 1, 1, 0}));
  EXPECT_EQ(C::OptionSortingOrders(PlayerCharacter::Wenla, 4), (std::vector<std::int32_t>{0, 0, 1, 1}));
  EXPECT_EQ(C::OptionSortingOrders(PlayerCharacter::Wenla, 3), (std::vector<std::int32_t>{0, 0, 0}));
}

}  // namespace
}  // namespace qv
