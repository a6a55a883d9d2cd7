/*
 * Plays item drops through a test rig and checks when items start homing, what collecting them
 * pays and how groups of them scatter. A test places the plane and the items, advances the game
 * step by step, and reads the outcome from the static PlayerStatus and a log of played sounds.
 * That status outlives a test, so the fixture resets it first, and several expected values are
 * running totals over the items collected so far.
 */
#include "actors/items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/item_drop.h"
#include "play_rig.h"
#include "sound_log.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"

namespace qv {
namespace {

class ItemsTest : public ::testing::Test {
 protected:
  // gtest builds the fixture's members before this runs, so the plane has already spawned when the
  // status is reset.
  void SetUp() override {
    GameContext::isPracticeMode = false;
    PlayerStatus::ResetForNewRun();
    PlayerStatus::maxItemScore = 10000;
  }

  // Returns null, after a recorded failure, if the factory yields no item. The item may not end up
  // at the given point: a star shard dropped at x 500 is at x 192 afterwards.
  ItemObject* Drop(DropItemType type, eng::Vec3 at) {
    ItemObject* item = rig.factories.itemFactory.Acquire(type);
    EXPECT_TRUE(item) << int(type);
    if (!item) return nullptr;
    item->SetPosition(at);
    item->Spawn();
    return item;
  }
  // Touched next to the plane: collected on the next step where it lies.
  void TouchAt(DropItemType type, eng::Vec3 at) {
    // The plane gets a step at its new place before the item exists. StartGaining then homes over
    // no distance, so one more step must finish the collection.
    plane->GetTransform()->SetPosition(at);
    rig.Step();
    ItemObject* item = Drop(type, at);
    item->StartGaining();
    rig.Step();
    EXPECT_FALSE(item->IsSpawned());
  }

  // Must stay above plane, whose initialiser spawns through it; members are built in declaration
  // order.
  PlayRig rig;
  SoundLog sounds;
  FixturePlane* plane = rig.SpawnPlane({0.0f, -160.0f, 0.0f});
};

// The value grows linearly from y -224 to 96: at -64 that is 160 of 320 units, so 10000 x 0.5 =
// 5000. The last case lies at y 0, where height alone would give 7000; auto-collection pays 10000
// x (0.5 + 1) = 15000 instead.
TEST_F(ItemsTest, PointItemsAreWorthTheirHeightUnlessCollectedAboveTheLine) {
  struct Case {
    float y;
    float rate;
    bool aboveLine;
    std::int64_t score;
  } cases[] = {
      {-224.0f, 0.0f, false, 10},   // the bottom is worth nothing, and nothing counts as 10
      {-64.0f, 0.0f, false, 5000},  // half way to the line: half the point value
      {96.0f, 0.0f, false, 10000},  // touched at the line
      {0.0f, 0.5f, true, 15000},    // auto-collected: point value x (multiplier + 1)
  };
  for (const Case& c : cases) {
    PlayerStatus::score = 0;
    PlayerStatus::scoreRate = c.rate;
    if (c.aboveLine) {
      plane->GetTransform()->SetPosition({0.0f, 150.0f, 0.0f});
      rig.Step();
      ItemObject* item = Drop(DropItemType::ScorePoint, {0.0f, 0.0f, 0.0f});
      // The cap turns an item that is never collected into a failed check, not an endless loop.
      for (int i = 0; i < 40 && item->IsSpawned(); ++i) rig.Step();
      EXPECT_FALSE(item->IsSpawned());
    } else {
      TouchAt(DropItemType::ScorePoint, {0.0f, c.y, 0.0f});
    }
    EXPECT_EQ(PlayerStatus::score, c.score) << c.y;
  }
  // The score is cleared for each case but star points are not: four items at 20 make 80.
  EXPECT_EQ(PlayerStatus::starPoint, 80);
  EXPECT_EQ(sounds.Count("se_item00"), 4);
}

TEST_F(ItemsTest, PowerBombAndLifeItemsAtTheirLimits) {
  // A power item adds 2, so 398 lands exactly on the limit and still pays the ordinary 10 points.
  // The second finds power full and pays 51200.
  PlayerStatus::power = 398;
  TouchAt(DropItemType::PowerPoint, {0.0f, -100.0f, 0.0f});
  EXPECT_EQ(PlayerStatus::power, 400);
  EXPECT_EQ(PlayerStatus::score, 10);
  TouchAt(DropItemType::PowerPoint, {0.0f, -100.0f, 0.0f});
  EXPECT_EQ(PlayerStatus::score, 10 + 51200);

  // With lives full, a life item gives a bomb instead, 5 to 6, and still plays the extend sound.
  // With bombs full too, the sound count stays at 1.
  PlayerStatus::lifeCount = PlayerStatus::MaxLives;
  PlayerStatus::spellcardCount = 5;
  TouchAt(DropItemType::Life, {0.0f, -100.0f, 0.0f});
  EXPECT_EQ(PlayerStatus::lifeCount, PlayerStatus::MaxLives);
  EXPECT_EQ(PlayerStatus::spellcardCount, 6);
  EXPECT_EQ(sounds.Count("se_extend"), 1);
  PlayerStatus::spellcardCount = PlayerStatus::MaxSpellcards;
  TouchAt(DropItemType::Life, {0.0f, -100.0f, 0.0f});
  EXPECT_EQ(sounds.Count("se_extend"), 1);  // nothing to give, nothing shown
  TouchAt(DropItemType::Spell, {0.0f, -100.0f, 0.0f});
  EXPECT_EQ(sounds.Count("se_cardget"), 0);
  PlayerStatus::spellcardCount = 2;
  TouchAt(DropItemType::Spell, {0.0f, -100.0f, 0.0f});
  EXPECT_EQ(PlayerStatus::spellcardCount, 3);
  EXPECT_EQ(sounds.Count("se_cardget"), 1);
  // Bombs and lives give no star points.
  EXPECT_EQ(PlayerStatus::starPoint, 40);
}

// The comparison is strict: at 96 nothing homes, at 97 the point and power items do so within one
// step.
TEST_F(ItemsTest, TheCollectionLineIsAbove96AndLeavesStarShards) {
  for (float planeY : {96.0f, 97.0f}) {
    plane->GetTransform()->SetPosition({0.0f, planeY, 0.0f});
    rig.Step();
    ItemObject* score = Drop(DropItemType::ScorePoint, {-50.0f, -100.0f, 0.0f});
    ItemObject* power = Drop(DropItemType::PowerPoint, {50.0f, -100.0f, 0.0f});
    ItemObject* shard = Drop(DropItemType::StarShard, {0.0f, 0.0f, 0.0f});
    rig.Step();
    const bool above = planeY > ItemObject::kCollectionLineY;
    EXPECT_EQ(score->IsGaining(), above) << planeY;
    EXPECT_EQ(power->IsGaining(), above) << planeY;
    EXPECT_EQ(score->autoCollected, above);
    EXPECT_FALSE(shard->IsGaining()) << planeY;
    rig.Controller().ReleaseAllItems();
  }
}

TEST_F(ItemsTest, EverySecondBulletScoreRaisesThePointValueAndTheyHomeByThemselves) {
  // Far below the collection line, so the homing seen here comes from the items' age, not the
  // plane's height.
  plane->GetTransform()->SetPosition({0.0f, -200.0f, 0.0f});
  rig.Step();
  std::vector<ItemObject*> items;
  for (int i = 0; i < 3; ++i) items.push_back(Drop(DropItemType::BulletScore, {float(i * 40 - 40), 150.0f, 0.0f}));
  rig.Step(30);
  for (ItemObject* item : items) EXPECT_FALSE(item->IsGaining());  // 30 steps old: not yet
  rig.Step();
  for (ItemObject* item : items) EXPECT_TRUE(item->IsGaining() || !item->IsSpawned());
  rig.Step(60);
  for (ItemObject* item : items) EXPECT_FALSE(item->IsSpawned());
  // Three items pay 100 points and 1 star point each.
  EXPECT_EQ(PlayerStatus::greenPoint, 3);
  EXPECT_EQ(PlayerStatus::maxItemScore, 10010);  // only the second of three
  EXPECT_EQ(PlayerStatus::score, 300);
  EXPECT_EQ(PlayerStatus::starPoint, 3);
}

TEST_F(ItemsTest, AStarShardFallsInBlueTurnsRedAt200AndGreenAt300) {
  ItemObject* item = Drop(DropItemType::StarShard, {500.0f, -40.0f, 0.0f});
  auto* shard = dynamic_cast<ItemObject_StarShard*>(item);
  ASSERT_TRUE(shard);
  EXPECT_EQ(shard->GetTransform()->GetPosition().x, 192.0f);  // kept inside the field
  EXPECT_EQ(shard->GetTransform()->GetPosition().y, 380.0f);  // and above it
  // One step falls 1.5 units. The step counts then bracket the changes: blue at 199, red at 200
  // and 299, green at 300 and still at 500.
  rig.Step();
  EXPECT_NEAR(shard->GetTransform()->GetPosition().y, 378.5f, 1e-3f);
  rig.Step(198);
  EXPECT_EQ(shard->type, StarShardColor::Blue);
  rig.Step();
  EXPECT_EQ(shard->type, StarShardColor::Red);
  EXPECT_EQ(shard->shardColor.r, 1.0f);
  rig.Step(99);
  EXPECT_EQ(shard->type, StarShardColor::Red);
  rig.Step();
  EXPECT_EQ(shard->type, StarShardColor::Green);
  rig.Step(200);
  EXPECT_EQ(shard->type, StarShardColor::Green);
}

TEST_F(ItemsTest, AShardCollectedAtItsRedStepSetsTheGaugeColourAndGivesALifeFragment) {
  ItemObject* item = Drop(DropItemType::StarShard, {0.0f, 0.0f, 0.0f});
  // 249 steps, one after the plane's move and one to collect make 251, inside the red span of 200
  // to 299.
  rig.Step(249);
  plane->GetTransform()->SetPosition(item->GetTransform()->GetPosition());
  rig.Step();
  item->StartGaining();
  rig.Step();
  ASSERT_FALSE(item->IsSpawned());
  EXPECT_EQ(PlayerStatus::starPointType, StarShardColor::Red);
  EXPECT_EQ(PlayerStatus::starPoint, 800);
  EXPECT_EQ(PlayerStatus::lifeFragmentCount, 1);
}

TEST_F(ItemsTest, ItemsWaitForALivingPlaneAndFallOutBelowTheField) {
  ItemObject* item = Drop(DropItemType::PowerPoint, {0.0f, -150.0f, 0.0f});
  plane->Despawn();
  item->StartGaining();
  rig.Step(80);
  EXPECT_TRUE(item->IsSpawned());  // homing on the last position, never collected
  EXPECT_EQ(PlayerStatus::power, 100);
  FixturePlane* next = rig.SpawnPlane({0.0f, -160.0f, 0.0f});
  rig.Step(3);
  EXPECT_FALSE(item->IsSpawned());
  EXPECT_EQ(PlayerStatus::power, 102);

  // The item could vanish by being collected or by falling out. The score, still 10 from the power
  // item, tells the two apart.
  next->lifeState = PlaneLifeState::PreDead;
  ItemObject* falling = Drop(DropItemType::ScorePoint, {0.0f, -210.0f, 0.0f});
  rig.Step(200);
  EXPECT_FALSE(falling->IsSpawned());
  EXPECT_EQ(PlayerStatus::score, 10);  // the power item's only
}

TEST_F(ItemsTest, DropListsSpreadByTheirTotalAndSpecialsOfOneLandOnThePoint) {
  DropItemCtrl ctrl;
  ctrl.itemList = {{DropItemType::Life, 1}, {DropItemType::ScorePoint, 10}};
  const eng::Vec3 at{10.0f, 100.0f, 0.0f};
  ctrl.DropItemsAt(at, false);
  auto& items = rig.Controller().itemList;
  ASSERT_EQ(items.liveCount, 11);
  // Eleven items may spread 55 units on either axis, 5 per item; at that rate the twenty below
  // would reach 100, so they test the cap.
  float widest = 0.0f;
  for (ItemObject* item : items) {
    const eng::Vec3 p = item->GetTransform()->GetPosition();
    if (dynamic_cast<ItemObject_Life*>(item)) {
      EXPECT_EQ(p, at);
    } else {
      widest = std::max({widest, std::abs(p.x - at.x), std::abs(p.y - at.y)});
    }
  }
  EXPECT_LE(widest, 55.0f);
  EXPECT_GT(widest, 30.0f);  // spread, not stacked
  rig.Controller().ReleaseAllItems();
  rig.Step();

  // A second life makes the specials spread too; twenty items stop at 60.
  ctrl.itemList = {{DropItemType::Life, 2}, {DropItemType::PowerPoint, 18}};
  PlayerStatus::power = 400;
  ctrl.DropItemsAt(at, true);
  widest = 0.0f;
  int power = 0, score = 0;
  for (ItemObject* item : items) {
    const eng::Vec3 p = item->GetTransform()->GetPosition();
    widest = std::max({widest, std::abs(p.x - at.x), std::abs(p.y - at.y)});
    power += dynamic_cast<ItemObject_PowerPoint*>(item) != nullptr;
    score += dynamic_cast<ItemObject_ScorePoint*>(item) != nullptr;
  }
  EXPECT_LE(widest, 60.0f);
  EXPECT_GT(widest, 40.0f);
  EXPECT_EQ(power, 0);  // full power: the power items come as point items
  EXPECT_EQ(score, 18);
  rig.Controller().ReleaseAllItems();
  rig.Step();
  // One short of full power, the list's power items are no longer swapped for point items.
  PlayerStatus::power = 399;
  ctrl.itemList = {{DropItemType::PowerPoint, 4}};
  ctrl.DropItemsAt(at, true);
  for (ItemObject* item : items) EXPECT_TRUE(dynamic_cast<ItemObject_PowerPoint*>(item));
}

TEST_F(ItemsTest, CollectAllTakesHomingItemsOnceWithoutSoundOrStarPoints) {
  plane->GetTransform()->SetPosition({0.0f, -100.0f, 0.0f});
  rig.Step();
  // Three cases in one: an item already homing, one on the plane and one left alone. The step
  // collects the second, which accounts for the 20 star points; CollectAllItems then pays the
  // other two the full 10000 each, whatever their height.
  ItemObject* homing = Drop(DropItemType::ScorePoint_Green, {0.0f, 100.0f, 0.0f});
  homing->StartGaining();
  ItemObject* near = Drop(DropItemType::ScorePoint_Green, {0.0f, -100.0f, 0.0f});
  near->StartGaining();
  Drop(DropItemType::ScorePoint_Green, {100.0f, 0.0f, 0.0f});
  rig.Step();  // the near one is collected the ordinary way
  ASSERT_FALSE(near->IsSpawned());
  ASSERT_TRUE(homing->IsSpawned());
  const std::int64_t before = PlayerStatus::score;
  const int sounds0 = sounds.Count("se_item00");
  ItemDropHelper::CollectAllItems();
  EXPECT_EQ(PlayerStatus::score - before, 2 * 10000);
  EXPECT_EQ(sounds.Count("se_item00"), sounds0);
  EXPECT_EQ(PlayerStatus::starPoint, 20);
  EXPECT_EQ(rig.Controller().GetItemCount(), 0);
  EXPECT_FALSE(ItemDropHelper::AnyItemsExist());
}

TEST_F(ItemsTest, ScatterSpreadsByCountFromTheSeededGenerator) {
  const eng::Vec3 at{0.0f, 0.0f, 0.0f};
  // Reseeds before spawning and clears the field afterwards, so two calls with the same seed must
  // return equal positions in the same order.
  auto positions = [&](std::int32_t seed) {
    StgRandom::SetSeed(seed);
    ItemDropHelper::SpawnItems(DropItemType::ScorePoint, 8, at);
    std::vector<eng::Vec3> out;
    for (ItemObject* item : rig.Controller().itemList)
      if (item) out.push_back(item->GetTransform()->GetPosition());
    rig.Controller().ReleaseAllItems();
    rig.Step();
    return out;
  };
  const auto a = positions(7), b = positions(7);
  ASSERT_EQ(a.size(), 8u);
  EXPECT_EQ(a, b);
  for (const eng::Vec3& p : a) EXPECT_LE(std::max(std::abs(p.x), std::abs(p.y)), 40.0f);
  // A single item is not scattered, so x stays exactly 30, while the shard's start height still
  // replaces y. A count of 0 adds nothing.
  ItemDropHelper::SpawnItems(DropItemType::StarShard, 1, {30.0f, 0.0f, 0.0f});
  ItemDropHelper::SpawnItems(DropItemType::StarShard, 0, at);
  ASSERT_EQ(rig.Controller().GetItemCount(), 1);
  for (ItemObject* item : rig.Controller().itemList)
    if (item) {
      EXPECT_EQ(item->GetTransform()->GetPosition(), (eng::Vec3{30.0f, 380.0f, 0.0f}));
    }
}

}  // namespace
}  // namespace qv
