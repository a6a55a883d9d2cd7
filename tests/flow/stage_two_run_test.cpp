#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "stage_run_support.h"

namespace qv {
namespace {

using namespace stage_run;

// Stage 2 on Normal, started at stage 2, in stretches that run side by side:
// together the moth and owl waves, Mivo as the mid-boss, each of her attacks
// as the boss and her dialogs. Its clear pays 20,000,000.
TEST(StageTwoRun, TheWavesBeforeTheMidBossToAClearAndTheirReplayEndAlike) {
  RecordAndReplay(StageStretch(2, Mark::Start, Mark::MidBoss), "20000000");
}

TEST(StageTwoRun, TheMidBossFightToAClearAndItsReplayEndAlike) {
  RecordAndReplay(StageStretch(2, Mark::MidBoss, Mark::LaterWaves), "20000000");
}

TEST(StageTwoRun, TheWavesAfterTheMidBossToAClearAndTheirReplayEndAlike) {
  RecordAndReplay(StageStretch(2, Mark::LaterWaves, Mark::FinalBoss), "20000000");
}

class StageTwoRunMivo : public ::testing::TestWithParam<Attack> {};

TEST_P(StageTwoRunMivo, OneAttackWithHerDialogsToTheClearAndItsReplayEndAlike) {
  RecordAndReplay(StageStretch(2, Mark::FinalBoss, Mark::End, GetParam()), "20000000");
}

INSTANTIATE_TEST_SUITE_P(StageTwoRun, StageTwoRunMivo,
                         ::testing::Values(Attack{0, 0}, Attack{0, 1}, Attack{1, 0}, Attack{1, 1}, Attack{2, 0},
                                           Attack{3, 0}),
                         [](const ::testing::TestParamInfo<Attack>& info) {
                           return "Life" + std::to_string(info.param.life + 1) +
                                  (info.param.second ? "SecondAttack" : "FirstAttack");
                         });

}  // namespace
}  // namespace qv
