/*
 * Fights Mivo's stage 2 and stage 5 forms frame by frame on the shared stage-boss rig and checks
 * her movement, poses, cards, stage data and hit points. Most fights are built in code with chosen
 * time limits, stepped to an exact frame of the current attack and compared there; the others come
 * from templates or stage data. The player's position and the current boss are static state that
 * outlives a single fight, so a test that runs several must kill one boss before building the
 * next.
 */
#include "stages/st02/mivo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "actors/my_plane_common_base.h"
#include "barrage/stage_data.h"
#include "barrage/stage_flow_tasks.h"
#include "data/spell_card_catalog.h"
#include "effects/spell_card_anims.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "flow/game_controller.h"
#include "play_rig.h"
#include "presentation/magic_circle.h"
#include "real_shots.h"
#include "stage_boss_checks.h"
#include "stages/stage_table.h"
#include "stg/game_context_plane.h"
#include "stg/logic_task.h"
#include "stg/player_status.h"
#include "stg/stage_registry.h"
#include "stg/stg_random.h"

namespace qv {
namespace {

class MivoTest : public StageBossTest {
 protected:
  void SetUp() override {
    StageBossTest::SetUp();
    // x 0 is only the starting point: tests that need her to pick a side move the player's x once
    // the fight is running.
    GameContext::playerPosition = {0.0f, -160.0f, 0.0f};
  }
  void TearDown() override {
    StageBossTest::TearDown();
    // The position is static, so it is put back to keep it from leaking into later tests in the
    // same process.
    GameContext::playerPosition = {0.0f, 0.0f, 0.0f};
  }

  // Ends a fight at once, without waiting for her defeat or exit. The static reference is cleared
  // too, so that the next fight doesn't start with this one's boss still recorded. The pointer
  // passed in must not be used afterwards.
  void Kill(BossCommonBase* boss) {
    eng::DestroyImmediate(boss->GetGameObject());
    GameContext::currentBoss.Reset();
  }

  // The mid-boss built in code on `rank`, one attack per life, each with
  // the given time limit; stepped to the first attack's first frame.
  template <class... Attacks>
  Boss_Mivo_M* MidBoss(GameRank rank, std::vector<std::int32_t> limits) {
    Boss_Mivo_M* boss = MidBossInCode<Boss_Mivo_M, Attacks...>(rank, limits);
    // Callers read CurrentBarrage() straight after this, so the fight has to have reached its
    // first attack.
    StepUntil([&] { return boss->fightState == BossFightState::StartBarrage; });
    return boss;
  }
  static eng::Vec2 At(const BossCommonBase* boss) {
    const eng::Vec3 p = boss->GetTransform()->GetPosition();
    return {p.x, p.y};
  }
  // The rectangle is its lowest corner in x and y, its width in z and its height in w. Edges count
  // as inside: x 10 with width 20 takes in 10 to 30.
  static bool Inside(eng::Vec2 p, eng::Vec4 r) {
    return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
  }
  // Where the volley card sends the boss on each swing, the first three.
  std::vector<eng::Vec2> Swings(float playerDx) {
    // The limit of 1000 lies well past frame 581, the last one sampled, so the card can't time out
    // in the middle of a swing.
    Boss_Mivo_M* boss = MidBoss<Boss_Mivo_SC02>(GameRank::Normal, {1000});
    const BossBarrageCtrlBase* card = boss->CurrentBarrage();
    std::vector<eng::Vec2> to;
    // Swings start on 221, 401 and 581, 180 frames apart. 220 records where she stands before the
    // first one and 400 only checks that it has arrived, so the result has four entries: the start
    // and three targets.
    for (int f : {220, 221, 400, 401, 581}) {
      StepUntil([&] { return card->frameCounter == f; });
      if (f == 220) {
        // Placed relative to her on the last frame before the side is chosen, so an offset of 0
        // means exactly in line with her.
        GameContext::playerPosition.x = At(boss).x + playerDx;
        to.push_back(boss->GetTargetPosition());  // before any swing
      } else if (f != 400) {
        to.push_back(boss->GetTargetPosition());
      } else {
        EXPECT_NEAR(At(boss).x, to.back().x, 0.01f) << "the swing takes 180 steps";
      }
    }
    Kill(boss);
    return to;
  }
};

TEST_F(MivoTest, TheVolleyCardSwingsToThePlayersSideFirstAndToTheLeftWhenThePlayerIsRightAbove) {
  struct Case {
    float playerDx;
    bool startsRight;
  };
  // 0 and 0.5 sit on either side of the boundary: any offset tried above zero starts right, while
  // zero itself goes left.
  for (const Case c : {Case{0.0f, false}, Case{-30.0f, false}, Case{0.5f, true}}) {
    const std::vector<eng::Vec2> to = Swings(c.playerDx);
    ASSERT_EQ(to.size(), 4u);
    const eng::Vec4 first = c.startsRight ? Boss_Mivo_SC02::kRightRect : Boss_Mivo_SC02::kLeftRect;
    const eng::Vec4 second = c.startsRight ? Boss_Mivo_SC02::kLeftRect : Boss_Mivo_SC02::kRightRect;
    // Without this, a boss already standing in the first rectangle would pass the next check
    // without having moved.
    EXPECT_FALSE(Inside(to[0], first)) << "no swing before frame 221";
    EXPECT_TRUE(Inside(to[1], first)) << c.playerDx;
    EXPECT_TRUE(Inside(to[2], second)) << c.playerDx;
    EXPECT_TRUE(Inside(to[3], first)) << c.playerDx;
    // Entry 0 is her resting place, not a chosen target, so it is left out. The cast drops any
    // fraction, so the two sides are equal only for whole numbers, negative ones included.
    for (std::size_t i = 1; i < to.size(); ++i) {
      EXPECT_EQ(to[i].x, float(int(to[i].x))) << "whole units";
      EXPECT_EQ(to[i].y, float(int(to[i].y))) << "whole units";
    }
  }
}

TEST_F(MivoTest, TheVolleyCardsSwingsComeFromTheSeededGenerator) {
  StgRandom::SetSeed(1234);
  const std::vector<eng::Vec2> first = Swings(10.0f);
  // The seed is set again right before the fight, so both runs draw the same numbers from the
  // start. The player's offset is the same in all three runs, which leaves the seed as the only
  // intended difference.
  StgRandom::SetSeed(1234);
  const std::vector<eng::Vec2> again = Swings(10.0f);
  StgRandom::SetSeed(98765);
  const std::vector<eng::Vec2> other = Swings(10.0f);
  ASSERT_EQ(first.size(), 4u);
  for (std::size_t i = 1; i < first.size(); ++i) {
    EXPECT_EQ(first[i], again[i]) << "swing " << i;
  }
  // One differing target among the three is enough here. The starting place is skipped so that it
  // can't make the lists differ by itself.
  EXPECT_NE(std::vector<eng::Vec2>(first.begin() + 1, first.end()),
            std::vector<eng::Vec2>(other.begin() + 1, other.end()));
}

TEST_F(MivoTest, TheVolleyCardGlidesHomeOnlyWhenItsTimeRunsOut) {
  struct Case {
    bool shotDown;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    // The second attack is the non-spell that never moves her, so any movement after the card ends
    // comes from the card itself.
    Boss_Mivo_M* boss = MidBoss<Boss_Mivo_SC02, Boss_Mivo_M2_NSC01>(GameRank::Normal, {300, 900});
    BossBarrageCtrlBase* card = boss->CurrentBarrage();
    GameContext::playerPosition.x = 100.0f;
    // 299 is the last frame before the limit of 300. The swing that began on 221 is then 78 frames
    // in and would run until about 400.
    StepUntil([&] { return card->frameCounter == (c.shotDown ? 299 : 300); });
    if (c.shotDown) ShootDown(boss);
    ASSERT_TRUE(card->IsEnded());
    EXPECT_EQ(card->isDefeated, c.shotDown);
    const eng::Vec2 swing = At(boss);
    EXPECT_GT(swing.x, 20.0f) << "on its way to the right";
    // 60 more frames reach about 359, still inside the swing's 180 steps, so a swing left running
    // must have carried her further right. The glide home must be finished by then.
    Step(60);
    if (c.shotDown) {
      EXPECT_GT(At(boss).x, swing.x) << "the swing goes on";
    } else {
      EXPECT_NEAR(At(boss).x, kBossHome.x, 0.01f);
      EXPECT_NEAR(At(boss).y, kBossHome.y, 0.01f);
    }
    Kill(boss);
  }
}

// Frames where the boss's pose changes, by attack and difficulty, and the
// pose it holds just before and at each.
TEST_F(MivoTest, TheCardsTurnTheirPosesOnTheirFramesByDifficulty) {
  struct Row {
    const char* name;
    // A function rather than a ready boss, so each fight is built only when its row is reached and
    // the one before it has been killed.
    std::function<Boss_Mivo_M*()> fight;
    std::vector<std::pair<int, BossAnimState>> poses;
  };
  using S = BossAnimState;
  // 2400 leaves room for the Hard row, which looks at frame 2399, the last before the limit.
  auto sc01 = [this](GameRank r) { return [this, r] { return MidBoss<Boss_Mivo_SC01>(r, {2400}); }; };
  auto m2 = [this](GameRank r) { return [this, r] { return MidBoss<Boss_Mivo_M2_SC01>(r, {1500}); }; };
  // The frames follow repeating rounds. SC01 on Easy attacks from 150 to 300 and again from 330, a
  // round of 180, so it idles again at 480; on Normal the round is 270, from 150 to 420. The M2
  // SC01 rows fit a round of 240 with different rests: Easy idles from 320 to 330, Hard from 540
  // to 570.
  const Row rows[] = {
      {"SC01 Easy",
       sc01(GameRank::Easy),
       {{149, S::Idle},
        {150, S::Attack},
        {299, S::Attack},
        {300, S::Idle},
        {329, S::Idle},
        {330, S::Attack},
        {480, S::Idle}}},
      {"SC01 Normal",
       sc01(GameRank::Normal),
       {{149, S::Idle},
        {150, S::Attack},
        {369, S::Attack},
        {370, S::Idle},
        {419, S::Idle},
        {420, S::Attack},
        {640, S::Idle}}},
      {"SC01 Lunatic", sc01(GameRank::Lunatic), {{150, S::Attack}, {370, S::Idle}, {420, S::Attack}}},
      {"SC01 Hard", sc01(GameRank::Hard), {{149, S::Idle}, {150, S::Attack}, {370, S::Attack}, {2399, S::Attack}}},
      {"FSC",
       [this] { return MidBoss<Boss_Mivo_FSC>(GameRank::Normal, {3000}); },
       {{89, S::Idle},
        {90, S::Attack},
        {179, S::Attack},
        {180, S::Idle},
        {439, S::Idle},
        {440, S::Attack},
        {530, S::Idle}}},
      {"M2 SC01 Easy", m2(GameRank::Easy), {{90, S::Attack}, {319, S::Attack}, {320, S::Idle}, {330, S::Attack}}},
      {"M2 SC01 Normal", m2(GameRank::Normal), {{90, S::Attack}, {279, S::Attack}, {280, S::Idle}, {520, S::Idle}}},
      {"M2 SC01 Hard", m2(GameRank::Hard), {{299, S::Attack}, {300, S::Idle}, {540, S::Idle}, {570, S::Attack}}},
  };
  for (const Row& row : rows) {
    Boss_Mivo_M* boss = row.fight();
    ExpectPosesAt(boss, row.poses, row.name);
    Kill(boss);
  }
}

TEST_F(MivoTest, OnHardTheFeatherCardKeepsTheAttackPoseToItsEndAndThenIdles) {
  Boss_Mivo_M* boss = MidBoss<Boss_Mivo_SC01>(GameRank::Hard, {600});
  const BossBarrageCtrlBase* card = boss->CurrentBarrage();
  bool left = false;
  StepUntil([&] {
    // Looks at every frame, where the pose table samples a few. The frame on which the card ends
    // is excluded, because ending turns her to Idle and would be counted as leaving the pose.
    if (card->frameCounter >= 150 && !card->IsEnded()) left = left || boss->animState != BossAnimState::Attack;
    return card->IsEnded();
  });
  EXPECT_FALSE(left) << "the Attack pose held from 150 on";
  // Ending on its limit of 600 shows that the card ran out of time and wasn't cut short.
  EXPECT_EQ(card->endFrame, 600);
  EXPECT_EQ(boss->animState, BossAnimState::Idle) << "the end idles";
}

TEST_F(MivoTest, TheStageFiveMidBossNonSpellNeverMovesHerAndFiresOnItsFirstFrame) {
  Boss_Mivo_M* boss = MidBoss<Boss_Mivo_M2_NSC01>(GameRank::Normal, {900});
  const BossBarrageCtrlBase* attack = boss->CurrentBarrage();
  const eng::Vec2 start = At(boss);
  EXPECT_FALSE(boss->isDamageable);
  StepUntil([&] { return attack->frameCounter == 1; });
  EXPECT_TRUE(boss->isDamageable) << "its barrage made on the first update";
  bool moved = false;
  StepUntil([&] {
    // Watches the target rather than her position, so a move is noticed as soon as it is ordered.
    // The flag stays set, so a target that later returns to the start still counts.
    moved = moved || boss->GetTargetPosition() != start;
    return attack->IsEnded();
  });
  EXPECT_FALSE(moved);
  // Beside it, the stage 2 mid-boss's own non-spell hops on frame 270.
  Kill(boss);
  // This contrast proves that the target check can see a move when there is one.
  Boss_Mivo_M* hopper = MidBoss<Boss_Mivo_M_NSC01>(GameRank::Normal, {900});
  const eng::Vec2 home = At(hopper);
  StepUntil([&] { return hopper->CurrentBarrage()->frameCounter == 269; });
  EXPECT_EQ(hopper->GetTargetPosition(), home);
  Step();
  EXPECT_NE(hopper->GetTargetPosition(), home);
}

TEST_F(MivoTest, HerFormsCarryTheirDialogStagesAndSequences) {
  // Plain objects with no template or fight behind them, so the values checked are the ones
  // construction alone gives.
  Boss_Mivo main;
  BossLSC_Mivo last;
  Boss_Mivo_M mid;
  Boss_Mivo_M2 mid5;
  EXPECT_EQ(main.dialogStageId, 2);
  EXPECT_EQ(last.dialogStageId, 2);
  EXPECT_EQ(mid.midEnding, MidBossEnding::Exit);
  EXPECT_FALSE(mid.midEntryDialog);
  EXPECT_EQ(mid5.sequence, BossSequence::Mid);
  EXPECT_EQ(mid5.midEnding, MidBossEnding::Vanish);
  EXPECT_EQ(mid5.dialogStageId, 5);
  EXPECT_TRUE(mid5.midEntryDialog);
}

TEST_F(MivoTest, TheStageDataBringsTheMidBossOnItsFrame) {
  for (GameRank rank : {GameRank::Easy, GameRank::Normal, GameRank::Hard, GameRank::Lunatic}) {
    auto data = eng::Resources::Load<StageData>(*StageTable::DataPath(rank, 2));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bgmName, "bgm_St02");
    EXPECT_EQ(data->bgSceneName, "BG_St02");
    EXPECT_LT(data->midBoss.startFrame, data->finalBoss.startFrame);
  }
  auto data = eng::Resources::Load<StageData>("_StageDatas/StageData02_N");
  GameController::StartBossTasks(*data, 0);
  // One frame short of the start there must be no boss, and the single step after it must bring
  // her. That pins the frame exactly, not just roughly.
  Step(data->midBoss.startFrame - 1);
  EXPECT_EQ(Live(), nullptr);
  Step();
  EXPECT_NE(dynamic_cast<Boss_Mivo_M*>(Live()), nullptr);
}

// Every card a run can meet, mid-boss, boss and last spell, per difficulty.
TEST_F(MivoTest, EachDifficultyMeetsExactlyTheCatalogsStageTwoCards) {
  for (GameRank rank : {GameRank::Easy, GameRank::Normal, GameRank::Hard, GameRank::Lunatic}) {
    const std::vector<std::string> met = CardsARunMeets(2, rank);
    // adjacent_find notices only equal neighbours, so the list has to arrive sorted for a repeated
    // key to show.
    EXPECT_EQ(std::adjacent_find(met.begin(), met.end()), met.end()) << "a key twice in a run";
    EXPECT_EQ(met, CatalogCards(2, rank)) << int(rank);
    auto data = eng::Resources::Load<StageData>(*StageTable::DataPath(rank, 2));
    // Only Hard and Lunatic set a last-spell boss, so on Easy and Normal the run's cards come from
    // the mid-boss and boss alone.
    EXPECT_EQ(data->lscBoss.IsSet(), rank == GameRank::Hard || rank == GameRank::Lunatic);
  }
}

TEST_F(MivoTest, HerBodiesWearTheirPartsAndHerCardsBringTheirBackgroundAndCutIn) {
  for (const BodyParts& w :
       {BodyParts{"Prefabs/Boss/Boss_Mivo_M", true, true, false}, BodyParts{"Prefabs/Boss/Boss_Mivo", true, true, true},
        BodyParts{"Prefabs/Boss/BossLSC_Mivo", false, true, true}})
    ExpectWears(w);

  BossCommonBase* boss = SpawnFromTemplates("Prefabs/Boss/Boss_Mivo_M", "Prefabs/Boss/Mivo_M_Lifes_N");
  ASSERT_NE(boss, nullptr);
  // The card is her second attack, index 1, so the first has to be shot down, and that waits until
  // she can take damage. The extra step after StartBarrage lets the card run before its title and
  // visuals are read.
  StepUntil([&] { return boss->isDamageable; });
  ShootDown(boss);
  StepUntil([&] { return boss->barrageIndex == 1 && boss->fightState == BossFightState::StartBarrage; });
  Step();
  auto* card = dynamic_cast<Boss_Mivo_M_SC01*>(boss->CurrentBarrage());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->spellCardTitle, "魔矢「无限之箭」") << "the catalog's title";
  ExpectCardVisualsComeAndGo(boss, card);
}

// The hit points against each character's real shots at power 4: Velda's
// bring every Normal attack down within 40-80 % of its limit, the others'
// within 30-90 %.
std::string PilotName(PlayerCharacter who) {
  static const char* const kNames[] = {"Velda", "Taskel", "Pirell", "Wenla"};
  // Indexed by the enum's value, so the names must keep the enum's order, and a new character
  // needs a name here before being used as a parameter. The result becomes part of a test name, so
  // it must stay unique and purely alphanumeric.
  return kNames[int(who)];
}

class MivoBalance : public MivoTest, public ::testing::WithParamInterface<PlayerCharacter> {};

TEST_P(MivoBalance, RealShotsBringEachNormalAttackDownWithinItsShareOfTheLimit) {
  const PlayerCharacter who = GetParam();
  // Shares are fractions of an attack's time limit: one beaten in 45 of 100 seconds scores 0.45,
  // inside both ranges.
  const float lo = who == PlayerCharacter::Velda ? 0.4f : 0.3f, hi = who == PlayerCharacter::Velda ? 0.8f : 0.9f;
  struct Fight {
    const char* body;
    const char* lifes;
    std::size_t attacks;
  };
  for (const Fight& f : {Fight{"Prefabs/Boss/Boss_Mivo_M", "Prefabs/Boss/Mivo_M_Lifes_N", 2},
                         Fight{"Prefabs/Boss/Boss_Mivo", "Prefabs/Boss/Mivo_Lifes_N", 6}}) {
    const std::vector<float> shares = RealShotShares(rig, who, f.body, f.lifes);
    // The count is checked first, so an attack that went unmeasured fails the test instead of
    // being skipped by the loop.
    ASSERT_EQ(shares.size(), f.attacks) << f.body;
    for (std::size_t i = 0; i < shares.size(); ++i) {
      // A negative share marks an attack that ran out of time. It falls below the lower bound, and
      // the message then says so.
      EXPECT_GE(shares[i], lo) << f.body << " attack " << i << (shares[i] < 0 ? " timed out" : "");
      EXPECT_LE(shares[i], hi) << f.body << " attack " << i;
    }
  }
}

// Makes one test per pilot, with the name as its suffix, so a failure shows at once whose shots
// fell outside the range.
INSTANTIATE_TEST_SUITE_P(Characters, MivoBalance,
                         ::testing::Values(PlayerCharacter::Velda, PlayerCharacter::Taskel, PlayerCharacter::Pirell,
                                           PlayerCharacter::Wenla),
                         [](const ::testing::TestParamInfo<PlayerCharacter>& info) { return PilotName(info.param); });

}  // namespace
}  // namespace qv
