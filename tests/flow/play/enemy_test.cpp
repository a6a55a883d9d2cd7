/*
 * Runs enemies through barrage JSON that is compiled and fired in a play rig, then checks what
 * hits, deaths, drops, events and templates leave behind. A test builds its JSON from the string
 * helpers, lets the rig fire the first volley, and then steps frame by frame or calls damage and
 * kill methods directly. Score, random state and the item hook are global, so the tests compare
 * against values taken beforehand and the rig puts the hook back. The first step only spawns the
 * enemies, so events set for an enemy's first frame run on the step after it.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "barrage/bullet_factory.h"
#include "barrage/enemy_object_cs.h"
#include "barrage/multi_sprite_enemies.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "play_rig.h"
#include "stg/item_object.h"
#include "stg/my_bullet_object_base.h"
#include "stg/player_status.h"
#include "stg/stg_collider.h"
#include "stg/stg_math.h"
#include "stg/stg_random.h"

namespace qv {
namespace {

// A player shot whose damage and spell flag are plain fields, so a test can choose both. It keeps
// itself in the controller's list of player bullets while it is spawned.
class FixtureShot : public MyBulletObjectBase {
 public:
  float damage = 1.0f;
  bool spell = false;
  bool IsSpell() const override { return spell; }
  float GetEffectiveDamage() const override { return damage; }

 protected:
  // hasHit is cleared at each spawn, because a shot that is spawned again would otherwise still
  // count as having hit.
  void OnSpawn() override {
    hasHit = false;
    StageRegistry::Objects()->AddPlayerBullet(this);
  }
  void OnDespawn() override { StageRegistry::Objects()->RemovePlayerBullet(this); }
  // Destruction may come when the registry has no controller any more, so the pointer is tested
  // here. Removal is repeated for a shot that is destroyed without being despawned first.
  void OnDestroyed() override {
    if (ObjController* o = StageRegistry::Objects()) o->RemovePlayerBullet(this);
  }
};

// Builds a shot with a hit circle of radius 4 centred on the given point. The collider and the
// fields are in place before Initialize and Spawn, since spawning registers the shot and the next
// step may already use it.
FixtureShot* Shoot(eng::Vec3 at, float damage, bool spell) {
  eng::GameObject* go = eng::GameObject::Create("shot");
  go->GetTransform()->SetPosition(at);
  auto* c = go->AddComponent<STGCollider>();
  c->type = ColliderType::Circle;
  c->circle_radius = 4.0f;
  auto* s = go->AddComponent<FixtureShot>();
  s->damage = damage;
  s->spell = spell;
  s->Initialize();
  s->Spawn();
  return s;
}

// Emitter fields: one volley on its first frame and none after.
const char* kOnce = R"("emitInterval": "100000", "eventGroups": [{"enable": true, "eventDatas": [{"enable": true,
    "conditions": [{"type": 1, "compareType": 0, "compareValue": 1}], "result": {"type": 27, "targetValue": "1"}}]}])";

// One emitter at (0, 100) firing one still enemy of the fairy template with
// the given bullet-record fields; `emitter` adds emitter fields, `binds`
// emitters bound to what it fires.
std::string EnemyBarrage(const std::string& bullet, const std::string& emitter = kOnce, const std::string& more = "]") {
  // Doubled braces print as single ones, while the inserted arguments are not parsed again and
  // keep theirs single. The caller's fields follow the defaults, so a repeated key has to override
  // the earlier one: "hp": "1" after "hp": "10" gives an enemy with 1 hp. The default `more` is
  // just the bracket that closes the emitter array, so a caller that passes its own text must
  // close the array itself.
  return fmt::format(R"({{"emitters": [{{"posX": 0, "posY": 100, "emitPosX": "self", "emitPosY": "self",
      "start": 1, "duration": 1000, "emitDirCount": "1", {1},
      "bullet": {{"objectType": 1, "objectTemplate": "Prefabs/Enemy/enemy_fairy", "moveSpeed": "0",
                  "lifeTime": "10000", "hp": "10", "destroyOnOutside": false {0}}}}} {2},
      "layers": [{{"duration": 10000, "loopCount": 1}}]}})",
                     bullet.empty() ? "" : ", " + bullet, emitter, more);
}

// Items need no art here: plain item objects stand in for the item templates.
class FixtureItem : public ItemObject {};
// Matches the signature of the ItemDrops::acquire hook and ignores the requested type, so each
// drop becomes the same kind of plain item.
ItemObject* MakeItem(DropItemType) {
  auto* item = eng::GameObject::Create("item")->AddComponent<FixtureItem>();
  item->Initialize();
  return item;
}

// Puts MakeItem into the global acquire hook for the life of the rig. The old pointer is saved in
// the initialiser, before the constructor body overwrites it, and the destructor puts it back.
// Rigs made in a loop therefore each start from the original hook.
struct EnemyRig : PlayRig {
  EnemyRig() : saved(ItemDrops::acquire) { ItemDrops::acquire = &MakeItem; }
  ~EnemyRig() { ItemDrops::acquire = saved; }
  ItemObject* (*saved)(DropItemType);
  // Fires the first volley of the barrage (its emitter's frame 1) and returns its enemies.
  std::vector<EnemyObject_CS*> Start(const std::string& json) {
    barrage = Compile(Profile(json));
    emitter = StartEmitter(barrage);
    Step();
    return Enemies();
  }
  // Keeps the order of the controller's list, which the tests use to tell the first enemy fired
  // from the second. The cast drops null entries and enemies of other classes.
  std::vector<EnemyObject_CS*> Enemies() {
    std::vector<EnemyObject_CS*> out;
    for (EnemyObject* e : Controller().enemyList)
      if (auto* x = dynamic_cast<EnemyObject_CS*>(e)) out.push_back(x);
    return out;
  }
  int Items() { return Controller().itemList.liveCount; }
  // Counts the entries with this name instead of only looking for one, so a sound queued twice in
  // a step gives 2 and fails a check for 1.
  int Queued(const std::string& name) {
    const auto& q = stage.sound->QueuedSE();
    return static_cast<int>(std::count(q.begin(), q.end(), name));
  }
  std::shared_ptr<const BarrageTemplate> barrage;
  EmitterObject_CS* emitter = nullptr;
};

TEST(EnemyHits, ShotsOfOneStepLandAsOneHitWithOneSound) {
  EnemyRig rig;
  auto enemies = rig.Start(EnemyBarrage(""));
  ASSERT_EQ(enemies.size(), 1u);
  EnemyObject_CS* e = enemies[0];
  EXPECT_EQ(e->hp, 10.0f);
  // The score is static and carries over between tests, so only the difference is checked.
  const std::int64_t score = PlayerStatus::score;
  Shoot({0, 100, 0}, 1.5f, false);
  Shoot({0, 100, 0}, 1.5f, false);
  Shoot({0, 100, 0}, 4.0f, true);
  // Clearing after the shots are made and before the step leaves only the sounds of the hits
  // themselves in the queue.
  rig.stage.sound->ClearQueuedSE();
  rig.Step();
  EXPECT_EQ(rig.Queued("se_damage01"), 1);
  // Two normal shots of 1.5 make 3 and the spell shot adds 4, so hp goes from 10 to 3. The enemy
  // survives, and no death sound or death score mixes into the checks.
  EXPECT_FLOAT_EQ(e->hp, 10.0f - 3.0f - 4.0f);
  EXPECT_EQ(PlayerStatus::score - score, 30);
}

TEST(EnemyLife, LifeSpanEndsSilently) {
  EnemyRig rig;
  auto enemies = rig.Start(EnemyBarrage(R"("lifeTime": "300", "dropItems": [{"type": 0, "count": "3"}])"));
  ASSERT_EQ(enemies.size(), 1u);
  EnemyObject_CS* e = enemies[0];
  // Start leaves the enemy at frame 0, so 300 more steps bring it to frame 300. With a life of 300
  // it is still spawned there and goes on the following step.
  rig.Step(300);
  EXPECT_EQ(e->enemyFrame, 300);
  EXPECT_TRUE(e->IsSpawned());
  rig.stage.sound->ClearQueuedSE();
  rig.Step();
  EXPECT_FALSE(e->IsSpawned());
  // The record asks for three items, so a count of zero shows that running out of life does not
  // take the path that drops them.
  EXPECT_EQ(rig.Items(), 0);
  EXPECT_EQ(rig.Queued("se_enep00"), 0);
}

TEST(EnemyDamage, ImmuneUntilItsOwnEmitterFires) {
  EnemyRig rig;
  // The enemy's bound emitter fires on its frame 5.
  const std::string binds = R"(, {"posX": 0, "posY": 0, "emitPosX": "self", "emitPosY": "self", "start": 1,
      "duration": 100, "emitDirCount": "1", "emitInterval": "5",
      "bullet": {"style": 2, "moveSpeed": "0", "lifeTime": "1000", "useSpawnEffect": false}})";
  // The bind text continues the emitter array as emitter 1, and the bracket added after it closes
  // the array. The bind entry then ties emitter 1 to what emitter 0 fires.
  auto json = EnemyBarrage(R"("unableGetDamageBeforeShoot": true)", kOnce,
                           binds + R"(], "emitterBinds": [{"srcIndex": 0, "subIndex": 1}])");
  auto enemies = rig.Start(json);
  ASSERT_EQ(enemies.size(), 1u);
  EnemyObject_CS* e = enemies[0];
  Shoot({0, 100, 0}, 2.0f, false);
  rig.Step();
  EXPECT_EQ(e->hp, 10.0f) << "no damage before the first volley";
  rig.Step(5);
  ASSERT_TRUE(e->ownEmitterFired);
  Shoot({0, 100, 0}, 2.0f, false);
  rig.Step();
  // Exactly 8 means that only the second shot counted: 10 - 2. The damage of the first shot was
  // not stored up to be applied once the enemy became vulnerable.
  EXPECT_EQ(e->hp, 8.0f);
}

TEST(EnemyDeath, KilledAndShotInOneStepDiesOnce) {
  EnemyRig rig;
  auto enemies = rig.Start(EnemyBarrage(R"("dropItems": [{"type": 0, "count": "2"}])"));
  ASSERT_EQ(enemies.size(), 1u);
  EnemyObject_CS* e = enemies[0];
  rig.stage.sound->ClearQueuedSE();
  // Other effects may be alive already, so the count is taken before the kill and only the
  // increase is compared.
  const int effects = rig.Controller().effectList.liveCount;
  e->Kill(true, true);
  // Read after the kill, so points for the kill itself are left out. The three calls below all
  // reach an enemy that is already dead and must add no score, sound, item or effect.
  const std::int64_t score = PlayerStatus::score;
  e->TakeDamage(DamageInfo(100.0f, 0.0f, 1));
  e->Die(true, true, true);
  e->Kill(true, true);
  EXPECT_EQ(rig.Queued("se_enep00"), 1);
  EXPECT_EQ(rig.Items(), 2);
  EXPECT_EQ(rig.Controller().effectList.liveCount - effects, 1) << "one death effect";
  EXPECT_EQ(PlayerStatus::score, score) << "no points for a hit on a dead enemy";
}

// Each case gives the drop list, the largest allowed offset from the enemy on either axis, and the
// number of items expected in total. The third case asks for 2100 items and must stop at the cap.
TEST(EnemyDrops, SpreadGrowsWithTheCountAndALoneSpellItemLandsOnTheEnemy) {
  struct Case {
    std::string drops;
    float spread;
    int items;
  };
  const Case cases[] = {
      {R"([{"type": 0, "count": "2"}, {"type": 2, "count": "1"}])", 15.0f, 3},
      {R"([{"type": 0, "count": "20"}])", 60.0f, 20},
      // An absurd count stops at the cap, across the entries.
      {R"([{"type": 0, "count": "2000"}, {"type": 1, "count": "100"}])", 60.0f, EnemyObject::kMaxDropItems},
  };
  for (const Case& c : cases) {
    EnemyRig rig;
    auto enemies = rig.Start(EnemyBarrage(R"("hp": "1", "dropItems": )" + c.drops));
    ASSERT_EQ(enemies.size(), 1u);
    EnemyObject_CS* e = enemies[0];
    const eng::Vec3 p = e->GetTransform()->GetPosition();
    // This is a copy of the generator, so drawing from it does not disturb the game's own
    // sequence. Advancing the copy by two draws per item, 6 for three items, must bring it to the
    // same next value as the game's generator.
    SubtractiveRandom expected = StgRandom::Snapshot();
    e->TakeDamage(DamageInfo(5.0f, 0.0f, 1));
    // Two draws per item, even at spread 0.
    for (int i = 0; i < 2 * c.items; ++i) expected.Sample();
    EXPECT_EQ(StgRandom::Snapshot().Sample(), expected.Sample());
    std::vector<ItemObject*> items;
    for (ItemObject* it : rig.Controller().itemList)
      if (it) items.push_back(it);
    ASSERT_EQ(static_cast<int>(items.size()), c.items);
    float widest = 0.0f;
    for (ItemObject* it : items) {
      const eng::Vec3 q = it->GetTransform()->GetPosition();
      widest = std::max({widest, std::fabs(q.x - p.x), std::fabs(q.y - p.y)});
    }
    // Only the first case has three items, so the count picks it out.
    if (c.items == 3) {  // the spell item, last in list order
      const eng::Vec3 q = items[2]->GetTransform()->GetPosition();
      EXPECT_EQ(q, eng::Vec3(p.x, p.y, 0.0f));
    }
    EXPECT_LE(widest, c.spread);
    // The lower bound catches a spread that is too small. For three items the widest offset must
    // lie above 4.5 and at most at 15, for the larger drops above 18 and at most at 60.
    EXPECT_GT(widest, c.spread * 0.3f);
  }
}

// Emitter 1 is bound to what emitter 0 fires: a bullet every `interval`,
// and one more volley when its enemy is shot down.
std::string BoundShooter(int interval) {
  // The text starts with a comma and leaves the emitter array open, so it must follow another
  // emitter and something after it must close the array.
  return fmt::format(R"(, {{"posX": 0, "posY": 0, "emitPosX": "self", "emitPosY": "self", "start": 1,
      "duration": 1000, "emitDirCount": "1", "emitInterval": "{0}", "shootOnDead": true,
      "bullet": {{"style": 2, "moveSpeed": "0", "lifeTime": "1000", "useSpawnEffect": false,
                  "destroyOnOutside": false}}}})",
                     interval);
}
// Starts by closing the emitter array, so it has to come last, after all added emitters.
const char* kBindOne = R"(], "emitterBinds": [{"srcIndex": 0, "subIndex": 1}])";

TEST(EnemyDeathEvents, ASiblingKilledByADeathEventFiresNoDeathVolley) {
  EnemyRig rig;
  auto json = EnemyBarrage(R"("deadEvents": [{"type": 2, "DestroySubEnemy_RootObjOffset": 1}])",
                           std::string(kOnce) + R"(, "emitDirCount": "2", "emitRange": "90", "emitRadius": "40")",
                           BoundShooter(100000) + kBindOne);
  auto enemies = rig.Start(json);
  ASSERT_EQ(enemies.size(), 2u);
  rig.Step();
  // The interval is far longer than the test, so there are no bullets yet. A bullet found later
  // can then only come from a death volley.
  ASSERT_EQ(rig.LiveBullets(), 0);
  // No step runs between this hit and the checks, so the death, its event and its volley must all
  // take effect inside the call. A volley from the sibling as well would make the bullet count 2.
  enemies[0]->TakeDamage(DamageInfo(100.0f, 0.0f, 1));
  EXPECT_FALSE(enemies[0]->IsSpawned());
  EXPECT_FALSE(enemies[1]->IsSpawned()) << "killed by its sibling's death event";
  EXPECT_EQ(rig.LiveBullets(), 1) << "only the enemy shot down fires its death volley";
}

TEST(EnemyDeathEvents, CancellingTheSpawnTreeSparesOtherEmitters) {
  EnemyRig rig;
  // Emitter 2 is an unrelated root firing bullets of its own.
  const std::string other = R"(, {"posX": 50, "posY": 0, "emitPosX": "self", "emitPosY": "self", "start": 1,
      "duration": 1000, "emitDirCount": "1", "emitInterval": "3",
      "bullet": {"style": 2, "moveSpeed": "0", "lifeTime": "1000", "useSpawnEffect": false, "destroyOnOutside": false}})";
  auto json = EnemyBarrage(
      R"("deadEvents": [{"type": 1, "DestroySelfBullet_RootObjOffset": 1, "DestroySelfBullet_DropScore": false}])",
      kOnce, BoundShooter(3) + other + kBindOne);
  // Start is not used here, because it steps right after starting one emitter. Both have to be
  // running before the first step.
  rig.barrage = rig.Compile(rig.Profile(json));
  rig.emitter = rig.StartEmitter(rig.barrage, 0);
  rig.StartEmitter(rig.barrage, 1);
  rig.Step();
  auto enemies = rig.Enemies();
  ASSERT_EQ(enemies.size(), 1u);
  rig.Step(10);
  int mine = 0, others = 0;
  // The bullets do not move, so their position tells who fired them. The enemy sits at x 0 and the
  // unrelated emitter at x 50, and 25 splits the two halfway.
  for (BulletObject* b : rig.Controller().bulletList)
    if (b) (b->GetTransform()->GetPosition().x > 25.0f ? others : mine) += 1;
  // Both groups must have bullets before the kill, or the comparisons after it would pass without
  // testing anything.
  ASSERT_GT(mine, 0);
  ASSERT_GT(others, 0);
  enemies[0]->Kill(false, true);
  int left = 0, othersLeft = 0;
  // A cancelled bullet may still be in the list, so this count also asks whether it is spawned.
  for (BulletObject* b : rig.Controller().bulletList)
    if (b && b->IsSpawned()) (b->GetTransform()->GetPosition().x > 25.0f ? othersLeft : left) += 1;
  EXPECT_EQ(left, 0);
  EXPECT_EQ(othersLeft, others);
}

// An enemy's own bound emitters count toward the step's cap on child
// emitters, as those of bullets do.
TEST(EnemyBinding, AnEnemysOwnEmittersCountTowardTheChildEmitterCapOfTheStep) {
  EnemyRig rig;
  rig.barrage = rig.Compile(rig.Profile(EnemyBarrage("", kOnce, BoundShooter(100000) + kBindOne)));
  EmitterObject_CS* shooter = rig.StartEmitter(rig.barrage, 0);
  ObjController& objects = rig.Controller();
  // The counter is set by hand and Fire is called directly, so no step comes in between. The first
  // volley finds the cap reached and the second finds room for exactly one child emitter. Both
  // enemies must still appear, since the cap limits the emitters bound to them and not the
  // enemies.
  objects.childEmittersThisStep = BarrageLimits::kMaxChildEmittersPerStep;
  shooter->Fire();
  objects.childEmittersThisStep = BarrageLimits::kMaxChildEmittersPerStep - 1;
  shooter->Fire();
  auto enemies = rig.Enemies();
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(enemies[0]->GetChildCount(), 0) << "fired with the step's cap reached";
  EXPECT_EQ(enemies[1]->GetChildCount(), 1);
  EXPECT_EQ(objects.childEmittersThisStep, BarrageLimits::kMaxChildEmittersPerStep);
}

// ---- events ----

// An enemy whose record runs one group with one event at its first frame.
std::string EnemyEvent(const std::string& result, const std::string& bullet = "") {
  // `result` goes inside the braces of the result object, while `bullet` follows the closed event
  // array and so must begin with a comma when it is not empty.
  return EnemyBarrage(fmt::format(R"("eventGroups": [{{"enable": true, "eventDatas": [{{"enable": true,
      "conditions": [{{"type": 1, "compareType": 0, "compareValue": 1}}], "result": {{{0}}}}}]}}] {1})",
                                  result, bullet));
}

TEST(EnemyEvents, ResultsOnTheEnemy) {
  struct Case {
    const char* result;
    const char* bullet;
    // Tells whether the result took effect. The expected numbers follow from the starting values:
    // a red of 200 plus 300 gives 500, and a life of 10000 less 400 gives 9600.
    std::function<bool(EnemyObject_CS*)> holds;
  };
  const Case cases[] = {
      // The stored colour may pass 255; the shown one is clamped.
      {R"("type": 6, "actionType": 1, "targetValue": "300", "changeTime": 1)", R"(, "colorR": "200")",
       [](EnemyObject_CS* e) { return e->colorR == 500 && e->GetColor().r == 1.0f; }},
      {R"("type": 10, "actionType": 2, "targetValue": "400", "changeTime": 1)", "",
       [](EnemyObject_CS* e) { return e->lifeTime == 9600; }},
      // An enemy keeps its look.
      {R"("type": 11, "targetBulletStyle": 3, "targetBulletColorStyle": 2)", R"(, "style": 2, "colorStyle": 1)",
       [](EnemyObject_CS* e) {
         // These are the values from the record, not the 3 and 2 that the event asks for.
         return e->style == static_cast<BulletStyle>(2) && e->colorStyle == static_cast<ColorStyle>(1);
       }},
      {R"("type": 18, "targetValue": "1")", "", [](EnemyObject_CS* e) { return e->useAddtiveEffect; }},
      {R"("type": 51, "targetValue": "40", "changeTime": 1)", "",
       [](EnemyObject_CS* e) { return e->GetTransform()->GetPosition().y == 40.0f; }},
      // Width and height grow together, one step of thirty taken at once.
      {R"("type": 52, "targetValue": "2", "changeTime": 30)", "",
       [](EnemyObject_CS* e) {
         const eng::Vec3 s = e->GetTransform()->GetLocalScale();
         return e->tweens.size() == 2 && s.x > 1.0f && s.x < 2.0f && s.y == s.x;
       }},
      {R"("type": 101)", "", [](EnemyObject_CS* e) { return !e->IsSpawned(); }},
      {R"("type": 103, "actionType": 1, "targetValue": "6", "variableID": 2)", "",
       [](EnemyObject_CS* e) { return e->variables.Get(2) == 6; }},
  };
  for (const Case& c : cases) {
    EnemyRig rig;
    auto enemies = rig.Start(EnemyEvent(c.result, c.bullet));
    ASSERT_EQ(enemies.size(), 1u) << c.result;
    // The condition matches the enemy's first frame, which this step reaches.
    rig.Step();
    EXPECT_TRUE(c.holds(enemies[0])) << c.result;
  }
}

// A speed condition reads the speed's size, so an enemy moving backward at 2
// passes Greater 1.5; its result then stops it.
TEST(EnemyEvents, TheSpeedConditionUsesTheAbsoluteSpeed) {
  // The speed of 1 is the counterexample: it is below 1.5, so the event must not run and the enemy
  // keeps moving.
  for (const char* speed : {"-2", "1"}) {
    EnemyRig rig;
    auto enemies = rig.Start(EnemyBarrage(fmt::format(
        R"("moveSpeed": "{0}", "eventGroups": [{{"enable": true, "eventDatas": [{{"enable": true,
        "conditions": [{{"type": 7, "compareType": 1, "compareValueF": 1.5}}],
        "result": {{"type": 1, "targetValue": "0", "changeTime": 1}}}}]}}])",
        speed)));
    ASSERT_EQ(enemies.size(), 1u);
    rig.Step();
    // Comparing two truth values covers both cases in one line: the speed must be 0 for "-2" and
    // must not be 0 for "1".
    EXPECT_EQ(enemies[0]->moveSpeed == 0.0f, std::string(speed) == "-2") << speed;
  }
}

// One gradual speed-direction result from 350 to 10 over ten steps, after its
// first step: a bullet turns the short way round, an enemy changes the plain
// number the long way.
TEST(EnemyEvents, ADirectionChangesAsAPlainNumberWhereABulletTurnsTheShortWay) {
  const std::string result = R"("type": 2, "targetValue": "10", "changeTime": 10, "wrapDir": true)";
  EnemyRig rig;
  auto enemies = rig.Start(EnemyEvent(result));
  ASSERT_EQ(enemies.size(), 1u);
  EnemyObject_CS* e = enemies[0];
  // Set after the spawn and before the step that runs the event, so that the change starts from
  // 350.
  e->speedDirection = 350.0f;

  // The bullet carries the same event but is compiled and set up by hand, without an emitter. It
  // spawns before the next step, so both objects run the event in that step and can be compared
  // step by step.
  BulletData d;
  eng::ReadFields(eng::ParseJson(R"({"moveSpeed": "0", "lifeTime": "1000", "useSpawnEffect": false,
      "eventGroups": [{"enable": true, "eventDatas": [{"enable": true,
      "conditions": [{"type": 1, "compareType": 0, "compareValue": 1}], "result": {)" +
                                 result + "}}]}]}"),
                  d);
  BulletObject_CS* b = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  b->Setup(0, std::make_shared<BulletRuntimeData>(BarrageCompiler::CompileBullet(d, "bullet")), BulletType::Normal,
           BulletStyle::Dot, ColorStyle::Red, {0, 0}, 350.0f, nullptr, false, 0);
  b->Spawn();

  rig.Step();
  // The short way is 20 degrees over ten steps, so the bullet gains 2 and stands at 352. The enemy
  // covers -340 in ten steps, so it loses 34 and stands at 316.
  EXPECT_NEAR(b->speedDirection, 352.0f, 1e-3f);
  EXPECT_NEAR(e->speedDirection, 316.0f, 1e-3f);
  rig.Step(9);
  b->Settle();  // a turning bullet flies
  // The bullet passes through 360, so its angle may read 370 instead of 10. DeltaAngle treats the
  // two as equal, while the enemy's plain number must be 10 itself.
  EXPECT_NEAR(StgMath::DeltaAngle(b->speedDirection, 10.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(e->speedDirection, 10.0f, 1e-3f);
}

// Releasing the motion bind: on along the facing with value 1, along its own
// direction with 0, and nothing for an enemy that does not follow.
TEST(EnemyEvents, ReleasingTheMotionBind) {
  struct Case {
    bool following;
    const char* value;
    float direction;
  };
  for (const Case& c : {Case{true, "1", 45.0f}, Case{true, "0", 0.0f}, Case{false, "1", 0.0f}}) {
    EnemyRig rig;
    auto enemies = rig.Start(EnemyEvent(fmt::format(R"("type": 102, "targetValue": "{0}")", c.value)));
    ASSERT_EQ(enemies.size(), 1u);
    EnemyObject_CS* e = enemies[0];
    // The state is set after the enemy has spawned and before the step that runs the event. The
    // facing of 45 and the direction of 0 differ, so the result shows which of them was used.
    e->followOwner = c.following;
    e->speedDirection = 0.0f;
    e->facingAngle = 45.0f;
    rig.Step();
    EXPECT_FALSE(e->followOwner);
    EXPECT_EQ(e->speedDirection, c.direction) << c.following << " " << c.value;
  }
}

// The drawn enemies of the later stages: each template wears its own sheet,
// every state the animation component plays shows that enemy's frames
// (moving left is the right-hand move mirrored), and its hit circle and
// bounding box fit the drawing.
TEST(EnemyTemplates, DrawnEnemiesShowTheirFramesInEveryMoveStateAndHitWithinTheDrawing) {
  struct Case {
    const char* name;
    const char* sheet;
    const char* frame;  // the prefix of its frames
  };
  const Case table[] = {
      {"enemy_owl", "Sprites/Enemy/st02", "owl_"},         {"enemy_moth", "Sprites/Enemy/st02", "moth_"},
      {"enemy_jelly", "Sprites/Enemy/st03", "jelly_"},     {"enemy_lily", "Sprites/Enemy/st03", "lily_"},
      {"enemy_foxfire", "Sprites/Enemy/st04", "foxfire_"}, {"enemy_mask", "Sprites/Enemy/st04", "mask_"},
      {"enemy_lantern", "Sprites/Enemy/st05", "lantern_"}, {"enemy_warden", "Sprites/Enemy/st05", "warden_"},
      {"enemy_seraph", "Sprites/Enemy/st06", "seraph_"},   {"enemy_halo", "Sprites/Enemy/st06", "halo_"},
      {"enemy_crane", "Sprites/Enemy/ex", "crane_"},       {"enemy_hazemoth", "Sprites/Enemy/ex", "hazemoth_"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    EnemyRig rig;
    std::string json = EnemyBarrage("");
    // Only the template name inside the prefab path is swapped. The JSON must contain enemy_fairy,
    // since replace throws when find returns npos.
    json.replace(json.find("enemy_fairy"), std::string("enemy_fairy").size(), c.name);
    std::vector<EnemyObject_CS*> enemies = rig.Start(json);
    ASSERT_EQ(enemies.size(), 1u);
    EnemyAnimationComponent* anim = enemies[0]->animComponent.Get();
    ASSERT_TRUE(anim);
    eng::SpriteRenderer* r = anim->spRenderer.Get();
    eng::Animator* a = anim->anim.Get();
    ASSERT_TRUE(r && a && r->GetSprite());
    // Measured before any state change, as the reference for the hit circle and the bounding box
    // below.
    const eng::Vec2 drawn = r->GetSprite()->Size();
    struct Step {
      EnemyAnimState state;
      float seconds;
      const char* playing;
      bool flipped;
    };
    // The steps run in order on one animator, so each one starts from where the last ended. After
    // 0.05 s the begin state is still playing, and another 0.3 s carries it into the stay state.
    // Moving left must then show the same state with the flip on, and returning to normal must
    // take the flip off again.
    const Step steps[] = {
        {EnemyAnimState::Normal, 0.0f, "normal", false},
        {EnemyAnimState::MoveRight, 0.05f, "move_right_begin", false},
        {EnemyAnimState::MoveRight, 0.3f, "move_right_stay", false},
        {EnemyAnimState::MoveLeft, 0.3f, "move_right_stay", true},
        {EnemyAnimState::Normal, 0.3f, "normal", false},
    };
    for (const Step& s : steps) {
      anim->SetAnimState(s.state);
      a->Update(s.seconds);
      EXPECT_EQ(a->GetCurrentStateName(), s.playing);
      ASSERT_TRUE(r->GetSprite());
      // Searching backward from position 0 can only match at the start of the name, so a result of
      // 0 means that the name begins with the prefix.
      EXPECT_EQ(r->GetSprite()->Name().rfind(c.frame, 0), 0u) << r->GetSprite()->Name();
      EXPECT_EQ(r->GetFlipX(), s.flipped) << s.playing;
    }
    // A state whose frames are not all on the sheet loads without its clip.
    const auto& controller = a->GetController();
    ASSERT_TRUE(controller);
    for (const char* state : {"normal", "move_right_begin", "move_right_stay"}) {
      const int i = controller->layers[0].Find(state);
      ASSERT_GE(i, 0) << state;
      const auto& clip = controller->layers[0].states[std::size_t(i)].clip;
      ASSERT_TRUE(clip) << state;
      // Checks the whole clip, because the steps above look only at the single frame shown after
      // each update.
      for (const auto& frame : clip->frames) EXPECT_EQ(frame->Name().rfind(c.frame, 0), 0u) << frame->Name();
    }
    const auto* hit = enemies[0]->GetGameObject()->GetComponent<STGCollider>();
    const auto* box = enemies[0]->GetGameObject()->GetComponent<STGBoundingBox>();
    ASSERT_TRUE(hit && box);
    // The radius is held between a quarter and two fifths of the drawn width. A sprite 40 wide
    // needs a radius above 10 and below 16, which stays inside the half width of 20.
    EXPECT_GT(hit->circle_radius, drawn.x * 0.25f);
    EXPECT_LT(hit->circle_radius, drawn.x * 0.4f);
    EXPECT_EQ(eng::Vec2(box->width, box->height), drawn);
  }
}

// The orb: three parts authored with orders 5 (ring), 1 (core) and 3 (middle
// glow); its ring spins and its glow shows on its 60th step.
TEST(MultiSpriteEnemy, PartsDrawInTheirSortedOrderAndTheOrbsGlowShowsOnItsFrame) {
  EnemyRig rig;
  const std::string json = EnemyBarrage("");
  std::string orb = json;
  orb.replace(orb.find("Prefabs/Enemy/enemy_fairy"), std::string("Prefabs/Enemy/enemy_fairy").size(),
              "Prefabs/Enemy/enemy_orb");
  std::vector<EnemyObject_CS*> enemies = rig.Start(orb);
  ASSERT_EQ(enemies.size(), 1u);
  auto* e = dynamic_cast<CustomEnemy_FireYingYangYu*>(enemies[0]);
  ASSERT_TRUE(e);
  std::vector<std::string> names;
  std::vector<std::int32_t> orders;
  for (const SPRendererInfo& info : e->spriteRendererInfos) {
    names.push_back(info.spRenderer->GetGameObject()->GetName());
    orders.push_back(info.spRenderer->GetSortingOrder());
  }
  // The parts are authored as ring, core and middle glow with orders 5, 1 and 3, and sorting those
  // gives core, mid, ring. The gaps close up at run time, so the drawn orders are consecutive and
  // the enemy reports the order of its topmost part.
  EXPECT_EQ(names, (std::vector<std::string>{"core", "mid", "ring"}));
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_EQ(orders[1], orders[0] + 1);
  EXPECT_EQ(orders[2], orders[0] + 2);
  EXPECT_EQ(e->GetSortingOrder(), orders[2]);

  // The core keeps its colour; alpha fades every part.
  e->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  // Called after SetColor, whose colour has an alpha of 1 and could otherwise replace the 0.5. The
  // core must end up white and the ring red, both half transparent.
  e->SetAlpha(0.5f);
  EXPECT_EQ(e->spriteRendererInfos[0].spRenderer->GetColor(), (eng::Color{1.0f, 1.0f, 1.0f, 0.5f}));
  EXPECT_EQ(e->spriteRendererInfos[2].spRenderer->GetColor(), (eng::Color{1.0f, 0.0f, 0.0f, 0.5f}));

  eng::GameObject* mid = e->midSpriteRenderer->GetGameObject();
  EXPECT_FALSE(mid->ActiveSelf());
  while (e->enemyFrame < 59) rig.Step();
  // Checked at frame 59, so that the glow appearing at 60 is tied to that exact step and not to an
  // earlier one.
  EXPECT_FALSE(mid->ActiveSelf());
  const float turned = e->rotateRoot->GetLocalEulerAngles().z;
  rig.Step();
  EXPECT_EQ(e->enemyFrame, 60);
  EXPECT_TRUE(mid->ActiveSelf());
  float step = e->rotateRoot->GetLocalEulerAngles().z - turned;
  // The angle may wrap within the step. Going from 350 to 15 gives -335, and adding 360 restores
  // the true turn of 25.
  if (step < 0.0f) step += 360.0f;
  EXPECT_NEAR(step, 25.0f, 1e-3f);
}

}  // namespace
}  // namespace qv
