#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "actors/boss_common_base.h"
#include "determinism_harness.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"
#include "stg/game_input.h"
#include "stg/my_plane_object.h"

namespace qv {
namespace {

// Counted steps the pilot bombs on: in the waves, in the mid-boss fight and
// in Oyla's fight.
constexpr int kBombSteps[] = {1300, 4000, 9000};

// Velda on Normal from the title: the shot held, Ctrl held so the dialogs
// run through, always steering under the boss (the middle when there is
// none), bombing on the set steps.
std::int32_t Pilot(int step) {
  std::int32_t keys = ReplayKey::KeyZ | ReplayKey::KeyCtrl;
  if (std::find(std::begin(kBombSteps), std::end(kBombSteps), step) != std::end(kBombSteps)) keys |= ReplayKey::KeyX;
  const MyPlaneObject* plane = GameContext::player.Get();
  if (!plane) return keys;
  const BossCommonBase* boss = GameContext::currentBoss.Get();
  const float target = boss ? boss->GetTransform()->GetPosition().x : 0.0f;
  const float dx = target - plane->GetTransform()->GetPosition().x;
  if (dx > 2.0f) keys |= ReplayKey::KeyRight;
  if (dx < -2.0f) keys |= ReplayKey::KeyLeft;
  return keys;
}

DeterminismScenario StageOneRun() {
  DeterminismScenario s{"stage 1 from the title", "", 1, Pilot, 60 * 60 * 8};
  s.fromTitleStage = 1;
  s.ownStage = true;
  s.throughReplayBrowser = true;  // played back the way a player does: Replay, the row, the detail, Stage01
  s.drawFrames = false;           // two whole runs of the stage: drawing would take half their time
  return s;
}

// The whole of stage 1 on Normal, mid-boss, Oyla and her dialogs included,
// reaches its clear and the to-be-continued menu; the replay saved from that
// menu and chosen in the title's replay browser ends the same way, step for step.
TEST(StageOneRun, FromTheTitleToTheClearAndItsReplayEndsAlike) {
  const DeterminismScenario s = StageOneRun();
  const DeterminismRun recorded = RunDeterminism(s, nullptr, s.keys);
  ASSERT_GT(recorded.clearFrame, 0) << "the stage was not cleared in " << recorded.hashes.size() << " steps";
  EXPECT_TRUE(recorded.toBeContinued);
  EXPECT_EQ(recorded.clearBonusText, "10000000");
  EXPECT_GE(recorded.bombs, 1);
  EXPECT_EQ(recorded.recorded.inputs.size(), recorded.hashes.size());
  EXPECT_GT(recorded.graze, 0);

  // Other hands on the controls during playback: only the record counts.
  const DeterminismRun replayed = RunDeterminism(s, &recorded.recorded, [](int step) { return step % 7 == 0 ? 1 : 2; });
  EXPECT_EQ(FirstMismatch(recorded.gameplayHashes, replayed.gameplayHashes), -1);
  EXPECT_EQ(replayed.clearFrame, recorded.clearFrame);
  EXPECT_EQ(replayed.score, recorded.score);
  EXPECT_EQ(replayed.lives, recorded.lives);
  EXPECT_EQ(replayed.bombStock, recorded.bombStock);
  EXPECT_EQ(replayed.power, recorded.power);
  EXPECT_EQ(replayed.graze, recorded.graze);
  EXPECT_EQ(replayed.bombs, recorded.bombs);
}

}  // namespace
}  // namespace qv
