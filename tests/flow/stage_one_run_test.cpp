#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "stage_run_support.h"

namespace qv {
namespace {

using namespace stage_run;

// Stage 1 on Normal in stretches, each its own test so they run side by
// side: together the waves, the mid-boss, each of Oyla's attacks and her
// dialogs. The pilot bombs in every stretch.
TEST(StageOneRun, TheWavesBeforeTheMidBossFromTheTitleToAClearAndTheirReplayEndAlike) {
  RecordAndReplay(StageStretch(1, Mark::Start, Mark::MidBoss), "10000000");
}

TEST(StageOneRun, TheMidBossFightToAClearAndItsReplayEndAlike) {
  RecordAndReplay(StageStretch(1, Mark::MidBoss, Mark::LaterWaves), "10000000");
}

TEST(StageOneRun, TheWavesAfterTheMidBossToAClearAndTheirReplayEndAlike) {
  RecordAndReplay(StageStretch(1, Mark::LaterWaves, Mark::FinalBoss), "10000000");
}

// Oyla with one of her attacks, her dialogs before and after it, to the
// stage's own clear.
class StageOneRunOyla : public ::testing::TestWithParam<Attack> {};

TEST_P(StageOneRunOyla, OneAttackWithHerDialogsToTheClearAndItsReplayEndAlike) {
  RecordAndReplay(StageStretch(1, Mark::FinalBoss, Mark::End, GetParam()), "10000000");
}

INSTANTIATE_TEST_SUITE_P(StageOneRun, StageOneRunOyla,
                         ::testing::Values(Attack{0, 0}, Attack{0, 1}, Attack{1, 0}, Attack{1, 1}, Attack{2, 0}),
                         [](const ::testing::TestParamInfo<Attack>& info) {
                           return "Life" + std::to_string(info.param.life + 1) +
                                  (info.param.second ? "SecondAttack" : "FirstAttack");
                         });

}  // namespace
}  // namespace qv
