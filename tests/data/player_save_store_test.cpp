/*
 * Checks the store that keeps score tables, stage and boss progress, spell card counts and play
 * time for each pair of character and rank. The tests set the static PlayerStatus and GameContext
 * as a run would, then call the store directly or fire game events at it, and read the result
 * through its query methods. SetDataForTesting replaces the records and clears the dirty flag, so
 * several tests call it just before the step whose effect on that flag they check.
 */
#include "data/player_save_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"
#include "stg/game_events.h"
#include "stg/player_status.h"

namespace qv {
namespace {

// The save records hold characters and ranks as plain integers, so tests that build records by
// hand convert the enums here.
std::int32_t I(PlayerCharacter c) { return static_cast<std::int32_t>(c); }
std::int32_t I(GameRank r) { return static_cast<std::int32_t>(r); }

class PlayerSaveStoreTest : public ::testing::Test {
 protected:
  // The run state is static, so each test starts from the same character, rank and mode whatever
  // ran before it.
  void SetUp() override {
    store.SetDataForTesting({});
    PlayerStatus::character = PlayerCharacter::Taskel;
    PlayerStatus::score = 0;
    PlayerStatus::clearedStages.clear();
    GameContext::gameRank = GameRank::Normal;
    GameContext::isReplay = false;
    GameContext::isPracticeMode = false;
  }
  void TearDown() override {
    GameContext::isReplay = false;
    GameContext::isPracticeMode = false;
    PlayerStatus::score = 0;
  }
  // Scores go in through AddScoreEntry, which reads the current run, so the score must be set
  // before each call. A score of 900 is entered under the name p900.
  void AddScores(std::vector<std::int64_t> scores) {
    for (std::int64_t s : scores) {
      PlayerStatus::score = s;
      store.AddScoreEntry("p" + std::to_string(s));
    }
  }
  // Reads only the table of Taskel on Normal, the pair that SetUp selects.
  std::vector<std::int64_t> TableScores() const {
    std::vector<std::int64_t> out;
    for (const auto& e : store.GetSortedScores(PlayerCharacter::Taskel, GameRank::Normal)) out.push_back(e.score);
    return out;
  }
  PlayerSaveStore store;
};

TEST_F(PlayerSaveStoreTest, ScoreRankTable) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> stored;
    std::int64_t score;
    std::int32_t place;
    bool canEnter;
    std::vector<std::int64_t> after;  // the table after AddScoreEntry
  };
  // The place is one more than the number of stored scores that are not lower. 500 against 900,
  // 500 and 300 gives 3; against ten scores of 500 it would be 11, past the table's ten places, so
  // the answer is -1. A zero score gets place 1 in an empty table but may not enter. AddScoreEntry
  // still stores it, so the caller has to ask CanEnterScoreRanking first.
  const Case cases[] = {
      {"empty table", {}, 100, 1, true, {100}},
      {"zero never enters", {}, 0, 1, false, {0}},
      {"nine above",
       {900, 800, 700, 600, 500, 400, 300, 200, 150},
       100,
       10,
       true,
       {900, 800, 700, 600, 500, 400, 300, 200, 150, 100}},
      {"ten equal", std::vector<std::int64_t>(10, 500), 500, -1, false, std::vector<std::int64_t>(10, 500)},
      {"equal is placed below", {900, 500, 300}, 500, 3, true, {900, 500, 500, 300}},
      {"full table, new top",
       {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000},
       2000,
       1,
       true,
       {2000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
      {"full table, below all",
       {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000},
       50,
       -1,
       false,
       {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.SetDataForTesting({});
    AddScores(c.stored);
    PlayerStatus::score = c.score;
    EXPECT_EQ(store.GetScoreRankPosition(), c.place);
    EXPECT_EQ(store.CanEnterScoreRanking(), c.canEnter);
    // AddScores has already made the store dirty, which would make the IsDirty check below
    // meaningless.
    store.SetDataForTesting(*store.GetData());  // clears dirty
    store.AddScoreEntry("new");
    EXPECT_TRUE(store.IsDirty());  // even when nothing was stored
    EXPECT_EQ(TableScores(), c.after);
  }
}

TEST_F(PlayerSaveStoreTest, EqualScoresKeepTheirStoredOrderAndPairsStayApart) {
  PlayerSaveData d;
  // The first two numbers are character and rank, so the third entry belongs to Taskel on Hard and
  // must not show up in the Normal table, though its score is the highest.
  d.scores = {{1, 1, "first", 500, 0, 1, false},
              {1, 1, "top", 700, 0, 1, false},
              {1, 2, "hard", 999, 0, 1, false},
              {1, 1, "second", 500, 0, 1, false}};
  store.SetDataForTesting(d);
  std::vector<std::string> names;
  for (const auto& e : store.GetSortedScores(PlayerCharacter::Taskel, GameRank::Normal)) names.push_back(e.playerName);
  EXPECT_EQ(names, (std::vector<std::string>{"top", "first", "second"}));
  // GetScores keeps the stored order, so index 2 is the last Normal entry; the sorted list has it
  // there because ties keep that order.
  EXPECT_EQ(store.GetScores(PlayerCharacter::Taskel, GameRank::Normal).at(2).playerName, "second");
  EXPECT_EQ(store.GetHighScore(PlayerCharacter::Taskel, GameRank::Normal), 700);
  EXPECT_EQ(store.GetHighScore(PlayerCharacter::Taskel, GameRank::Hard), 999);
  EXPECT_EQ(store.GetHighScore(PlayerCharacter::Velda, GameRank::Normal), 0);
}

TEST_F(PlayerSaveStoreTest, FullTableDropsItsLowestWhenOneEnters) {
  // Three tied lowest entries told apart by name: the last stored of them goes.
  AddScores({900, 800, 700, 600, 500, 400, 300});
  // With the seven scores above, these three fill the table to its ten places.
  for (const char* n : {"a", "b", "c"}) {
    PlayerStatus::score = 100;
    store.AddScoreEntry(n);
  }
  PlayerStatus::score = 650;
  store.AddScoreEntry("new");
  const auto sorted = store.GetSortedScores(PlayerCharacter::Taskel, GameRank::Normal);
  ASSERT_EQ(sorted.size(), 10u);
  // 650 lands behind 900, 800 and 700, at index 3. That makes eleven entries, and c, the last
  // stored of the three at 100, is the one dropped.
  EXPECT_EQ(sorted[3].playerName, "new");
  EXPECT_EQ(sorted[8].playerName, "a");
  EXPECT_EQ(sorted[9].playerName, "b");
}

TEST_F(PlayerSaveStoreTest, EventsCountByRunKind) {
  store.SubscribeGameEvents();
  // Only StageStart carries the stage number, so the store has to remember it for the boss events,
  // and StageStart must come first.
  auto run = [](std::int32_t stage) {
    GameEvents::StageStart.Invoke({stage});
    GameEvents::BossSpawn.Invoke({});
    GameEvents::BossSpellStart.Invoke({"2-1"});
    GameEvents::BossSpellGetBonus.Invoke({"2-1"});
  };
  const auto c = PlayerCharacter::Taskel;
  const auto r = GameRank::Normal;

  // A replay changes nothing at all.
  GameContext::isReplay = true;
  run(2);
  EXPECT_FALSE(store.IsDirty());
  EXPECT_FALSE(store.HasPlayedStage(2, c, r));
  EXPECT_EQ(store.FindSpellPlayInfo(c, r, "2-1"), nullptr);

  // Practice counts spell cards but not stage or boss progress.
  GameContext::isReplay = false;
  GameContext::isPracticeMode = true;
  run(2);
  EXPECT_FALSE(store.HasPlayedStage(2, c, r));
  ASSERT_NE(store.FindSpellPlayInfo(c, r, "2-1"), nullptr);
  EXPECT_EQ(store.FindSpellPlayInfo(c, r, "2-1")->playCount, 1);
  EXPECT_EQ(store.FindSpellPlayInfo(c, r, "2-1")->bonusCount, 1);

  // A normal run counts everything; a defeated boss stays defeated when met again.
  GameContext::isPracticeMode = false;
  run(2);
  EXPECT_TRUE(store.HasMetStageBoss(2, c, r));
  GameEvents::BossDefeated.Invoke({});
  // Meeting the boss again after its defeat must not set the state back to merely met.
  run(2);
  EXPECT_EQ(store.FindPlayedStage(2, c, r)->bossState, StageBossState::Defeated);
  // This query takes no character or rank, unlike the one for a met boss.
  EXPECT_TRUE(store.HasDefeatedStageBoss(2));
  EXPECT_FALSE(store.HasMetStageBoss(2, PlayerCharacter::Velda, r));
  // One practice run and two normal runs; the replay added nothing.
  EXPECT_EQ(store.FindSpellPlayInfo(c, r, "2-1")->playCount, 3);
  // A stage reached without meeting its boss.
  GameEvents::StageStart.Invoke({3});
  EXPECT_TRUE(store.HasPlayedStage(3, c, r));
  EXPECT_FALSE(store.HasMetStageBoss(3, c, r));
  // The new score entry names the stage being played.
  EXPECT_EQ(store.CreateScoreEntryFromRun().lastStageID, 3);

  store.UnsubscribeGameEvents();
  GameEvents::StageStart.Invoke({4});
  EXPECT_FALSE(store.HasPlayedStage(4, c, r));
}

TEST_F(PlayerSaveStoreTest, PlayTimePaysOutOneSecondPerFrame) {
  store.BeginPlayTimeCount(PlayerCharacter::Taskel, GameRank::Normal);
  // Clears the dirty flag while counting is under way, so the flag checked below comes from the
  // tick. Counting has to carry on after the records are replaced.
  store.SetDataForTesting(*store.GetData());
  // Each tick adds its time to a remainder and pays out at most one second: 2.5 pays 1 and leaves
  // 1.5. A tick of zero pays nothing although 1.5 is waiting. The next 0.01 pays the second one
  // and leaves 0.51, and the 0.01 after that is not enough for a third.
  store.TickPlayTime(2.5f);
  const PlayInfoData* info = store.FindPlayInfo(PlayerCharacter::Taskel, GameRank::Normal);
  EXPECT_EQ(info->totalPlayTime, 1);
  EXPECT_FLOAT_EQ(store.GetPlayTimeFraction(), 1.5f);
  EXPECT_TRUE(store.IsDirty());
  store.TickPlayTime(0.0f);  // paused
  EXPECT_EQ(info->totalPlayTime, 1);
  store.TickPlayTime(0.01f);
  EXPECT_EQ(info->totalPlayTime, 2);
  store.TickPlayTime(0.01f);
  EXPECT_EQ(info->totalPlayTime, 2);
  // Records added while counting do not move the counted one.
  for (int i = 0; i < 50; ++i) store.GetOrAddSpellPlayInfo(PlayerCharacter::Velda, GameRank::Easy, std::to_string(i));
  store.GetOrAddPlayInfo(PlayerCharacter::Wenla, GameRank::Extra);
  store.TickPlayTime(1.0f);
  // The record is looked up again because adding play records may move the earlier ones, leaving
  // the old pointer invalid.
  EXPECT_EQ(store.FindPlayInfo(PlayerCharacter::Taskel, GameRank::Normal)->totalPlayTime, 3);
  store.EndPlayTimeCount();
  store.TickPlayTime(5.0f);
  EXPECT_EQ(store.FindPlayInfo(PlayerCharacter::Taskel, GameRank::Normal)->totalPlayTime, 3);
}

// Going past the largest value would overflow a signed integer, so full counters must stay where
// they are.
TEST_F(PlayerSaveStoreTest, CountersAtTheirLargestValueStayThere) {
  constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
  const auto c = PlayerCharacter::Taskel;
  const auto r = GameRank::Normal;
  // A save read from a long-lived (or edited) file, every counter full.
  PlayerSaveData full;
  full.playInfos.push_back({I(c), I(r), kMax64, kMax32, kMax32, kMax32});
  full.spellInfos.push_back({I(c), I(r), "2-1", kMax32, kMax32});
  store.SetDataForTesting(full);
  store.SubscribeGameEvents();
  store.AddPlayCount(c, r);
  store.AddAllClear(c, r, /*continued*/ false);
  GameEvents::BossSpellStart.Invoke({"2-1"});
  GameEvents::BossSpellGetBonus.Invoke({"2-1"});
  store.BeginPlayTimeCount(c, r);
  store.TickPlayTime(1.0f);
  store.UnsubscribeGameEvents();
  // Comparing the whole save also shows that no second record was added for the pair.
  EXPECT_EQ(*store.GetData(), full);
  // One below the top still counts up to it.
  full.playInfos[0].playCount = kMax32 - 1;
  store.SetDataForTesting(full);
  store.AddPlayCount(c, r);
  EXPECT_EQ(store.FindPlayInfo(c, r)->playCount, kMax32);
}

TEST_F(PlayerSaveStoreTest, StatisticsExtraStageAndAutoBomb) {
  store.AddPlayCount(PlayerCharacter::Taskel, GameRank::Hard);
  // A clear with a continue raises only allClearCount, one without raises both counters, and one
  // in practice mode raises neither. The three calls therefore give 2 and 1.
  store.AddAllClear(PlayerCharacter::Taskel, GameRank::Hard, /*continued*/ true);
  store.AddAllClear(PlayerCharacter::Taskel, GameRank::Hard, false);
  GameContext::isPracticeMode = true;
  store.AddAllClear(PlayerCharacter::Taskel, GameRank::Hard, false);
  const PlayInfoData* info = store.FindPlayInfo(PlayerCharacter::Taskel, GameRank::Hard);
  EXPECT_EQ(info->playCount, 1);
  EXPECT_EQ(info->allClearCount, 2);
  EXPECT_EQ(info->allClearCount_NoContinue, 1);

  store.SetDataForTesting(*store.GetData());
  store.SetAutoSpell(true);
  EXPECT_TRUE(store.IsDirty());
  // The choice is stored but has no effect until some character has unlocked the Extra stage.
  // After the unlock below it is on without being set again.
  EXPECT_FALSE(store.IsAutoSpellEnabled());  // nobody unlocked the Extra stage
  store.UnlockExtraStage(PlayerCharacter::Pirell);
  // Unlocking twice must leave a single entry in the list.
  store.UnlockExtraStage(PlayerCharacter::Pirell);
  EXPECT_EQ(store.GetData()->unlockedStageExPlanes, std::vector<std::int32_t>{2});
  EXPECT_TRUE(store.IsExtraStageAvailable());
  EXPECT_TRUE(store.IsAutoSpellEnabled());
  store.SetDataForTesting(*store.GetData());
  store.SetAutoSpell(true);
  EXPECT_FALSE(store.IsDirty());  // no change, no write
}

}  // namespace
}  // namespace qv
