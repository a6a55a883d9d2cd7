#include <gtest/gtest.h>

#include <string>

#include "stage_run_support.h"

namespace qv {
namespace {

using namespace stage_run;

// Stage 3's clear bonus; the clear leads on to stage 4, which has no data
// yet, so the run ends in the to-be-continued menu.
constexpr const char* kClearBonus = "30000000";

// Stage 3 on Normal, started at stage 3, in stretches that run side by side:
// together the waves, Drusa, each of Talvin's attacks and her dialogs.
TEST(StageThreeRun, TheWavesBeforeDrusaFromTheTitleToAClearAndTheirReplayEndAlike) {
  RecordAndReplay(StageStretch(3, Mark::Start, Mark::MidBoss), kClearBonus);
}

TEST(StageThreeRun, DrusasFightToAClearAndItsReplayEndAlike) {
  RecordAndReplay(StageStretch(3, Mark::MidBoss, Mark::LaterWaves), kClearBonus);
}

TEST(StageThreeRun, TheWavesAfterDrusaToAClearAndTheirReplayEndAlike) {
  RecordAndReplay(StageStretch(3, Mark::LaterWaves, Mark::FinalBoss), kClearBonus);
}

class StageThreeRunTalvin : public ::testing::TestWithParam<Attack> {};

TEST_P(StageThreeRunTalvin, OneAttackWithHerDialogsToTheClearAndItsReplayEndAlike) {
  RecordAndReplay(StageStretch(3, Mark::FinalBoss, Mark::End, GetParam()), kClearBonus);
}

INSTANTIATE_TEST_SUITE_P(StageThreeRun, StageThreeRunTalvin,
                         ::testing::Values(Attack{0, 0}, Attack{0, 1}, Attack{1, 0}, Attack{1, 1}, Attack{2, 0},
                                           Attack{2, 1}, Attack{3, 0}),
                         [](const ::testing::TestParamInfo<Attack>& info) {
                           return "Life" + std::to_string(info.param.life + 1) +
                                  (info.param.second ? "SecondAttack" : "FirstAttack");
                         });

}  // namespace
}  // namespace qv
