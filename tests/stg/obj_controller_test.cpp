/*
 * Steps the controller with probe objects that log their hooks to a shared journal, so a test can
 * compare the order of a whole step: ticks by kind, then the collision pass. Probes register on
 * spawn and unregister on despawn, which blanks their slot until the list is compacted at the end
 * of the step. The journal is global, so it is cleared before each test and again where a later
 * step is looked at by itself.
 */
#include "stg/obj_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/log.h"
#include "engine/testing.h"
#include "stg/bullet_force_field.h"
#include "stg/bullet_object.h"
#include "stg/effect_object.h"
#include "stg/emitter_object.h"
#include "stg/enemy_object.h"
#include "stg/item_object.h"
#include "stg/my_bullet_object_base.h"
#include "stg/my_plane_object.h"

namespace qv {
namespace {

// What happened during a step, in order.
std::vector<std::string> journal;

// A play-field object of one kind that registers in its spawn hook and
// unregisters in its despawn hook, as the real kinds do.
template <typename Base, void (ObjController::*Add)(Base*), void (ObjController::*Remove)(Base*)>
class Probe : public Base {
 public:
  // Has to be set before Spawn, as the hooks use it unchecked.
  ObjController* ctrl = nullptr;
  // Runs after the tick is noted, so an object that despawns itself here still shows up in the
  // journal.
  std::function<void(Probe&)> onTick;

  void Note(const std::string& what) { journal.push_back(this->GetGameObject()->GetName() + ":" + what); }

 protected:
  // The list is chosen by the template arguments, so the same BulletObject base can serve the
  // bullet, side bullet and force field lists.
  void OnSpawn() override { (ctrl->*Add)(this); }
  void OnDespawn() override { (ctrl->*Remove)(this); }
  void OnUpdate() override {
    // The frame counter has already advanced here, so the first tick reads 1.
    Note("tick" + std::to_string(this->frameTime));
    if (onTick) onTick(*this);
  }
  // Keeps a destroyed object from leaving its pointer in the list. Removing an object that is not
  // registered changes nothing, so this may follow a despawn.
  void OnDestroyed() override { (ctrl->*Remove)(this); }
};

using TestBullet = Probe<BulletObject, &ObjController::AddBullet, &ObjController::RemoveBullet>;
using TestSideBullet = Probe<BulletObject, &ObjController::AddPlayerSideBullet, &ObjController::RemovePlayerSideBullet>;
using TestEmitter = Probe<EmitterObject, &ObjController::AddEmitter, &ObjController::RemoveEmitter>;
using TestItem = Probe<ItemObject, &ObjController::AddItem, &ObjController::RemoveItem>;
using TestEffect = Probe<EffectObject, &ObjController::AddEffect, &ObjController::RemoveEffect>;

// Bullet slots as a collision hook saw them: names, "-" for a blank slot.
std::string Slots(const ObjList<BulletObject>& list) {
  std::string out;
  // Each slot ends in a space, also the last, so the expected strings do too. An empty list gives
  // an empty string.
  for (BulletObject* b : list) out += (b ? b->GetGameObject()->GetName() : std::string("-")) + " ";
  return out;
}

// Notes that its turn in the collision pass came, without testing any shot.
class TestEnemy : public Probe<EnemyObject, &ObjController::AddEnemy, &ObjController::RemoveEnemy> {
 public:
  std::function<void()> onHitCheck;
  void CheckPlayerBulletHits(ObjList<MyBulletObjectBase>& shots) override {
    Note("hits");
    if (onHitCheck) onHitCheck();
  }
};

class TestShot : public Probe<MyBulletObjectBase, &ObjController::AddPlayerBullet, &ObjController::RemovePlayerBullet> {
 public:
  void CancelBullets(ObjList<BulletObject>& bullets) override { Note("cancel " + Slots(bullets)); }
};

class TestField
    : public Probe<BulletObject, &ObjController::AddForceFieldBullet, &ObjController::RemoveForceFieldBullet>,
      public ForceField {
 public:
  void ApplyToBullets(ObjList<BulletObject>& bullets) override { Note("field " + Slots(bullets)); }
};

// Notes the slots before onCheck runs, so bullets despawned by the hook still appear in that
// entry.
class TestPlane : public Probe<MyPlaneObject, &ObjController::AddPlayerPlane, &ObjController::RemovePlayerPlane> {
 public:
  std::function<void(ObjList<BulletObject>&, ObjList<ItemObject>&)> onCheck;
  PlayerCharacter GetCharacter() const override { return PlayerCharacter::Pirell; }
  void CheckCollisions(ObjList<BulletObject>& bullets, ObjList<EnemyObject>& enemies,
                       ObjList<ItemObject>& items) override {
    Note("check " + Slots(bullets) + "items " + std::to_string(items.liveCount));
    if (onCheck) onCheck(bullets, items);
  }
};

class ObjControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }

  // Makes the object and spawns it, which puts it in its controller list.
  template <typename T>
  T* Spawn(const std::string& name) {
    T* obj = Make<T>(name);
    obj->Spawn();
    return obj;
  }
  // Prepares an object without spawning it, so it is in no list yet.
  template <typename T>
  T* Make(const std::string& name) {
    T* obj = eng::GameObject::Create(name)->template AddComponent<T>();
    obj->ctrl = &ctrl_;
    obj->Initialize();
    return obj;
  }

  // A compacted list holds the expected objects in order, without blanks. Each objIndex must equal
  // its slot, because removal finds the slot by that index.
  template <typename T>
  static void ExpectCompacted(const ObjList<T>& list, std::vector<T*> expected) {
    ASSERT_EQ(list.items, expected);
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(static_cast<BaseObject*>(expected[i])->objIndex, int(i));
    EXPECT_EQ(list.removedCount, 0);
    EXPECT_EQ(list.liveCount, int(expected.size()));
  }

  // Declared before the controller, so it is destroyed after it and the controller can still reach
  // registered objects while it shuts down.
  eng::EngineTestScope engine_;
  ObjController ctrl_;
};

TEST_F(ObjControllerTest, TicksKindsInOrderThenRunsTheCollisionPassInOrder) {
  // Registered in an order unlike the tick order.
  Spawn<TestEffect>("effect");
  Spawn<TestItem>("item");
  Spawn<TestField>("field");
  Spawn<TestBullet>("bullet");
  Spawn<TestEmitter>("emitter");
  Spawn<TestSideBullet>("side");
  Spawn<TestShot>("shot");
  Spawn<TestPlane>("plane");
  Spawn<TestEnemy>("enemy");
  ctrl_.UpdateFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "enemy:tick1", "plane:tick1", "shot:tick1", "side:tick1", "emitter:tick1", "bullet:tick1",
                         "field:tick1", "item:tick1", "effect:tick1",
                         // Player-side bullets take part in no test.
                         "field:field bullet ", "shot:cancel bullet ", "plane:check bullet items 1", "enemy:hits"}));
  // The shot, the side bullet, the bullet and the force field count as bullets.
  EXPECT_EQ(ctrl_.GetTotalBulletCount(), 4);
}

// Objects move in their tick; the collision pass must see them where they
// moved to, in every list it tests.
TEST_F(ObjControllerTest, TheCollisionPassTestsShapesWhereTheTickLeftThem) {
  // The tag is a null pointer that only carries the type and is not dereferenced.
  auto withShape = [&](auto* tag, const std::string& name) {
    using T = std::remove_pointer_t<decltype(tag)>;
    auto* go = eng::GameObject::Create(name);
    auto* shape = go->AddComponent<STGCollider>();
    shape->type = ColliderType::Circle;
    shape->circle_radius = 1;
    T* obj = go->AddComponent<T>();
    obj->ctrl = &ctrl_;
    obj->Initialize();
    obj->Spawn();
    // The shape has a radius of 1, so it reaches the tested point at 100 only if it is placed
    // again after this move.
    obj->onTick = [](auto& self) { self.GetTransform()->SetPosition({100, 0, 0}); };
    return obj;
  };
  auto* bullet = withShape(static_cast<TestBullet*>(nullptr), "bullet");
  auto* item = withShape(static_cast<TestItem*>(nullptr), "item");
  auto* plane = Spawn<TestPlane>("plane");
  int hits = 0;
  plane->onCheck = [&](ObjList<BulletObject>& bullets, ObjList<ItemObject>& items) {
    for (BulletObject* b : bullets)
      if (b && b->HitTestCircle({100, 0}, 0.5f)) ++hits;
    for (ItemObject* i : items)
      if (i && i->HitTestCircle({100, 0}, 0.5f)) ++hits;
  };
  ctrl_.UpdateFrame();
  // One from the bullet and one from the item.
  EXPECT_EQ(hits, 2);
  (void)bullet;
  (void)item;
}

TEST_F(ObjControllerTest, RemovalsDuringTickAndCollisionPassAreSkippedThenCompactedInOrder) {
  auto* a = Spawn<TestBullet>("a");
  auto* b = Spawn<TestBullet>("b");
  auto* c = Spawn<TestBullet>("c");
  auto* d = Spawn<TestBullet>("d");
  auto* e = Spawn<TestBullet>("e");
  b->onTick = [](auto& self) { self.Despawn(); };  // despawns in its own tick
  Spawn<TestField>("field");
  auto* plane = Spawn<TestPlane>("plane");
  plane->onCheck = [&](ObjList<BulletObject>&, ObjList<ItemObject>&) { d->Despawn(); };  // hit in the collision pass
  Spawn<TestEnemy>("enemy");
  ctrl_.UpdateFrame();

  // b left during the ticks, so the collision pass sees a blank in its slot. d leaves in the
  // plane's check, after its name was noted, and is still listed there.
  EXPECT_EQ(journal, (std::vector<std::string>{"enemy:tick1", "plane:tick1", "a:tick1", "b:tick1", "c:tick1", "d:tick1",
                                               "e:tick1", "field:tick1", "field:field a - c d e ",
                                               "plane:check a - c d e items 0", "enemy:hits"}));
  // Both blanks are closed within the same step, and the survivors move down in order.
  ExpectCompacted<BulletObject>(ctrl_.bulletList, {a, c, e});
  EXPECT_EQ(b->objIndex, -1);
  EXPECT_EQ(d->objIndex, -1);

  // Next step: only the survivors tick, in their old order.
  journal.clear();
  // The hook would despawn d a second time.
  plane->onCheck = nullptr;
  ctrl_.UpdateFrame();
  // Entries 0 and 1 are the ticks of the enemy and the plane.
  EXPECT_EQ(journal[2], "a:tick2");
  EXPECT_EQ(journal[3], "c:tick2");
  EXPECT_EQ(journal[4], "e:tick2");
}

TEST_F(ObjControllerTest, BulletsFiredByAnEmitterMoveInTheSameStepAfterOlderBullets) {
  auto* old = Spawn<TestBullet>("old");
  auto* emitter = Spawn<TestEmitter>("emitter");
  TestEnemy* spawnedEnemy = nullptr;
  emitter->onTick = [&](auto&) {
    // The hook runs again in the second step and must not fire another round.
    if (emitter->FrameTime() != 1) return;
    // Bullets tick after emitters and new ones join at the end of the list, so these three move in
    // this step, behind the old one.
    for (int i = 0; i < 3; ++i) Spawn<TestBullet>("new" + std::to_string(i));
    spawnedEnemy = Spawn<TestEnemy>("late-enemy");  // enemies tick before emitters
  };
  ctrl_.UpdateFrame();
  // The late enemy missed its tick but is already in the list when the collision pass starts, so
  // it is tested.
  EXPECT_EQ(journal, (std::vector<std::string>{"emitter:tick1", "old:tick1", "new0:tick1", "new1:tick1", "new2:tick1",
                                               "late-enemy:hits"}));
  EXPECT_EQ(old->FrameTime(), 1);
  ASSERT_NE(spawnedEnemy, nullptr);
  EXPECT_EQ(spawnedEnemy->FrameTime(), 0);
  journal.clear();
  ctrl_.UpdateFrame();
  EXPECT_EQ(journal.front(), "late-enemy:tick1");
}

TEST_F(ObjControllerTest, ItemsDroppedInTheCollisionPassWaitForTheNextStep) {
  auto* plane = Spawn<TestPlane>("plane");
  auto* enemy = Spawn<TestEnemy>("enemy");
  TestItem* drop = nullptr;
  enemy->onHitCheck = [&] {
    // The enemy is checked in every step, so without this condition the second step would drop
    // another item.
    if (!drop) drop = Spawn<TestItem>("drop");
  };
  ctrl_.UpdateFrame();
  EXPECT_EQ(ctrl_.GetItemCount(), 1);
  // Counted at once, but the item ticks were over when it appeared.
  EXPECT_EQ(drop->FrameTime(), 0);
  journal.clear();
  ctrl_.UpdateFrame();
  // The enemy was spawned after the plane and still ticks first, since order goes by kind.
  EXPECT_EQ(journal, (std::vector<std::string>{"enemy:tick2", "plane:tick2", "drop:tick1", "plane:check items 1",
                                               "enemy:hits"}));
  (void)plane;
}

TEST_F(ObjControllerTest, OnlyTheFirstPlaneIsTested) {
  Spawn<TestPlane>("first");
  Spawn<TestPlane>("second");
  // Calls the collision pass alone, so the journal holds no ticks.
  ctrl_.RunCollisionChecks();
  EXPECT_EQ(journal, (std::vector<std::string>{"first:check items 0"}));
}

TEST_F(ObjControllerTest, RegisteringTwiceIsRefusedInTheSameOrAnotherList) {
  eng::LogCapture log(eng::LogLevel::Warning);
  auto* bullet = Spawn<TestBullet>("bullet");
  // Spawning has already registered the bullet, so this call and the next are both refused, each
  // with a warning.
  ctrl_.AddBullet(bullet);
  ctrl_.AddPlayerSideBullet(bullet);
  EXPECT_EQ(ctrl_.bulletList.size(), 1u);
  EXPECT_EQ(ctrl_.bulletList.liveCount, 1);
  EXPECT_TRUE(ctrl_.playerSideBulletList.empty());
  EXPECT_EQ(ctrl_.playerSideBulletList.liveCount, 0);
  // A refused call must leave the index alone, or the later despawn could not find the slot.
  EXPECT_EQ(bullet->objIndex, 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
  // One despawn empties the list: no second copy ticks on.
  bullet->Despawn();
  ctrl_.UpdateFrame();
  EXPECT_TRUE(ctrl_.bulletList.empty());
  EXPECT_EQ(ctrl_.GetTotalBulletCount(), 0);
}

TEST_F(ObjControllerTest, UnregisteringFromASlotThatHoldsAnotherObjectIsRefused) {
  eng::LogCapture log(eng::LogLevel::Warning);
  auto* mine = Spawn<TestBullet>("mine");
  auto* side = Spawn<TestSideBullet>("side");
  // Same index 0 in two lists: removing from the wrong one must not blank
  // the other object's slot.
  ASSERT_EQ(mine->objIndex, 0);
  ASSERT_EQ(side->objIndex, 0);
  // Slot 0 of this list holds side, not mine, so the call changes nothing and logs a warning.
  ctrl_.RemovePlayerSideBullet(mine);
  EXPECT_EQ(ctrl_.playerSideBulletList[0], side);
  EXPECT_EQ(ctrl_.playerSideBulletList.liveCount, 1);
  EXPECT_EQ(ctrl_.playerSideBulletList.removedCount, 0);
  // Kept, so mine can still be removed from its own list.
  EXPECT_EQ(mine->objIndex, 0);
  EXPECT_TRUE(log.Contains("does not hold"));

  // Unregistered and null objects leave the counts alone, without a warning.
  log.Clear();
  auto* loose = Make<TestBullet>("loose");
  ctrl_.RemoveBullet(loose);
  ctrl_.RemoveBullet(nullptr);
  ctrl_.AddBullet(nullptr);
  EXPECT_EQ(ctrl_.bulletList.liveCount, 1);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST_F(ObjControllerTest, ReleaseAllDespawnsAndRecyclesEveryLiveObject) {
  std::vector<TestItem*> items;
  for (int i = 0; i < 4; ++i) items.push_back(Spawn<TestItem>("item" + std::to_string(i)));
  // Leaves a blank in the middle that the release has to step over.
  items[1]->Despawn();
  ctrl_.ReleaseAllItems();
  EXPECT_EQ(ctrl_.GetItemCount(), 0);
  for (auto* item : items) {
    EXPECT_FALSE(item->IsSpawned());
    EXPECT_EQ(item->objIndex, -1);
  }
  EXPECT_TRUE(items[0]->IsDestroyed());  // the base recycle destroys
  // The released items leave blanks behind, which the next step compacts away.
  ctrl_.UpdateFrame();
  EXPECT_TRUE(ctrl_.itemList.empty());
}

TEST_F(ObjControllerTest, ObjectsOutlivingTheControllerCanRegisterAgain) {
  TestBullet* bullet = nullptr;
  {
    // Destroyed at the end of the block with the bullet still registered.
    ObjController gone;
    bullet = Make<TestBullet>("bullet");
    bullet->ctrl = &gone;
    bullet->Spawn();
    ASSERT_EQ(bullet->objIndex, 0);
  }
  // The controller resets the index as it goes. With the old 0 the bullet would pass for
  // registered, and adding it to another controller would be refused.
  EXPECT_EQ(bullet->objIndex, -1);
  ctrl_.AddBullet(bullet);
  EXPECT_EQ(ctrl_.bulletList.liveCount, 1);
  ctrl_.RemoveBullet(bullet);
}

}  // namespace
}  // namespace qv
