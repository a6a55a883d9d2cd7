/*
 * Runs the star buffs on a spawned plane and checks their timing, payout and effect on items. A
 * test fills the gauge through PlayerStatus, which sets the buff going, then steps the controller
 * by hand with Run or the whole scene with rig.Step. The results are read back from the controller
 * and from PlayerStatus, whose score, multiplier and gauge are shared by the whole program. SetUp
 * therefore resets them first.
 */
#include <gtest/gtest.h>

#include "actors/my_plane_buff_controller.h"
#include "actors/my_spell.h"
#include "effects/effect_kinds.h"
#include "flow/play_hooks.h"
#include "play_rig.h"
#include "stg/item_object.h"
#include "stg/player_status.h"

namespace qv {
namespace {

class BuffsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::isPracticeMode = false;
    PlayerStatus::ResetForNewRun();
    plane = rig.SpawnPlane({0.0f, -160.0f, 0.0f});
    buffs = plane->GetGameObject()->AddComponent<MyPlaneBuffController>();
    plane->buffController = buffs;
  }
  // The gauge filled by a shard of this colour.
  void Fill(StarShardColor color) {
    PlayerStatus::SetStarPointType(color);
    // Adding the whole maximum fills the gauge from any level. The buff is already running when
    // this returns, so tests read its type before any step.
    PlayerStatus::AddStarPoints(PlayerStatus::MaxStarPoint);
  }
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) buffs->UpdateBuff();
  }

  PlayRig rig;
  FixturePlane* plane = nullptr;
  MyPlaneBuffController* buffs = nullptr;
};

TEST_F(BuffsTest, ABuffThatRunsItsTimePaysItsBonusAndRaisesTheMultiplier) {
  struct Case {
    StarShardColor color;
    StarBuffType buff;
    std::int32_t steps, pointValue;
    // With a point value of 10000, red pays 512 times that value, green 100 times and blue 20
    // times; with 0 the bonus is 0.
    std::int64_t bonus;
  } cases[] = {
      {StarShardColor::Red, StarBuffType::Red, 600, 10000, 5120000},
      {StarShardColor::Green, StarBuffType::Green, 420, 10000, 1000000},
      {StarShardColor::Blue, StarBuffType::Blue, 600, 10000, 200000},
      {StarShardColor::Blue, StarBuffType::Blue, 600, 0, 0},  // nothing at all
  };
  for (const Case& c : cases) {
    // Reset for each case, as a second paid buff would otherwise add to the score and multiplier
    // of the first.
    PlayerStatus::score = 0;
    PlayerStatus::scoreRate = 0.0f;
    PlayerStatus::maxItemScore = c.pointValue;
    Fill(c.color);
    ASSERT_EQ(buffs->GetBuffType(), c.buff);
    // One step short of the end: after 599 of 600 steps red still runs, with its progress at
    // 599/600, and the next step ends it.
    Run(c.steps - 1);
    EXPECT_EQ(buffs->GetBuffType(), c.buff);
    EXPECT_NEAR(buffs->GetBuffProgress(), float(c.steps - 1) / float(c.steps), 1e-6f);
    Run(1);
    EXPECT_EQ(buffs->GetBuffType(), StarBuffType::None);
    EXPECT_EQ(PlayerStatus::score, c.bonus);
    EXPECT_FLOAT_EQ(PlayerStatus::scoreRate, c.bonus > 0 ? 0.1f : 0.0f);
    EXPECT_EQ(PlayerStatus::starPoint, 0);
    EXPECT_EQ(buffs->GetBuffProgress(), 0.0f);
  }
}

// The star-field effects read the buff through the hook the game installs at
// start-up; without it they would end on their first step.
TEST_F(BuffsTest, ThePlayHooksLetTheEffectsSeeTheLivePlanesBuff) {
  // The hooks are shared by the whole program, so the old ones are kept here and put back at the
  // end for the tests that follow.
  const auto queryBefore = StarBuffProbe::query;
  auto* const maskBefore = BombVisuals::showSpellMask;
  InstallPlayHooks();
  EXPECT_EQ(StarBuffProbe::Read().type, StarBuffType::None);
  Fill(StarShardColor::Green);
  // Half of green's 420 steps, hence the progress of 0.5.
  Run(210);
  const StarBuffState running = StarBuffProbe::Read();
  EXPECT_EQ(running.type, StarBuffType::Green);
  EXPECT_NEAR(running.progress, 0.5f, 1e-6f);
  GameContext::player.Reset();  // between a death and the respawn: no buff
  EXPECT_EQ(StarBuffProbe::Read().type, StarBuffType::None);
  StarBuffProbe::query = queryBefore;
  BombVisuals::showSpellMask = maskBefore;
}

TEST_F(BuffsTest, StageClearPaysAtOnceAndAHitOrTheShieldPayNothing) {
  Fill(StarShardColor::Red);
  Run(100);
  buffs->EndBuff(true);
  // The full bonus, though only 100 of the 600 steps have run.
  EXPECT_EQ(PlayerStatus::score, 5120000);

  // Static because the lambda captures nothing; set to 0 by hand because it keeps its value if the
  // test runs again.
  static int shields;
  shields = 0;
  buffs->onShieldSpent = [](MyPlaneBuffController*) { ++shields; };
  Fill(StarShardColor::Green);
  buffs->AbsorbHit();
  EXPECT_EQ(buffs->GetBuffType(), StarBuffType::None);
  EXPECT_EQ(shields, 1);
  Fill(StarShardColor::Red);
  buffs->ClearBuff();
  buffs->EndBuff(true);  // nothing runs any more
  // Still the one payment from above, and the multiplier shows a single raise too.
  EXPECT_EQ(PlayerStatus::score, 5120000);
  EXPECT_FLOAT_EQ(PlayerStatus::scoreRate, 0.1f);
  EXPECT_EQ(PlayerStatus::starPoint, 0);
}

TEST_F(BuffsTest, AFullGaugeCountsABorderAndTheSameBuffGoesOn) {
  GameContext::gameRank = GameRank::Hard;
  PlayerStatus::SetBorderMaxForStage(4, true);
  Fill(StarShardColor::Red);
  Run(300);
  buffs->StartBuff();  // the same kind again: not restarted
  // A restart would have put the elapsed steps back to 0.
  EXPECT_EQ(buffs->GetElapsed(), 300);
  EXPECT_EQ(PlayerStatus::borderCount, 2);
}

TEST_F(BuffsTest, TheBlueBuffCollectsEveryItemButStarShards) {
  plane->GetTransform()->SetPosition({0.0f, -160.0f, 0.0f});
  rig.Step();
  Fill(StarShardColor::Blue);
  ItemObject* score = rig.factories.itemFactory.Acquire(DropItemType::ScorePoint);
  score->SetPosition({50.0f, 0.0f, 0.0f});
  score->Spawn();
  ItemObject* shard = rig.factories.itemFactory.Acquire(DropItemType::StarShard);
  // The shard is nearer the plane than the score item, 160 against about 168, so its kind and not
  // its distance keeps it out.
  shard->SetPosition({0.0f, 0.0f, 0.0f});
  shard->Spawn();
  rig.Step();
  EXPECT_TRUE(score->IsGaining());
  EXPECT_TRUE(score->autoCollected);
  EXPECT_FALSE(shard->IsGaining());
  buffs->ClearBuff();
  ItemObject* later = rig.factories.itemFactory.Acquire(DropItemType::ScorePoint);
  // As far from the plane as the first score item, but with no buff running it stays where it is.
  later->SetPosition({-50.0f, 0.0f, 0.0f});
  later->Spawn();
  rig.Step();
  EXPECT_FALSE(later->IsGaining());
}

}  // namespace
}  // namespace qv
