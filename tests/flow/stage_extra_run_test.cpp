#include <gtest/gtest.h>

#include "stage_run_support.h"

namespace qv {
namespace {

using namespace stage_run;

// The Extra stage's clear bonus; no stage follows it, so the run ends in the
// pause menu without resume.
constexpr const char* kClearBonus = "70000000";

// The Extra stage on its own difficulty, started from the title, in
// stretches that run side by side: together the crane and moth waves,
// Talvin's three cards and the waves after her.
TEST(StageExtraRun, TheWavesBeforeTalvinFromTheTitleToAClearAndTheirReplayEndAlike) {
  RecordAndReplay(StageStretch(StageIds::Extra, Mark::Start, Mark::MidBoss), kClearBonus);
}

TEST(StageExtraRun, TalvinAndTheWavesAfterHerToAClearAndTheirReplayEndAlike) {
  RecordAndReplay(StageStretch(StageIds::Extra, Mark::MidBoss, Mark::FinalBoss), kClearBonus);
}

// Odra's lives with her dialogs, a few at a time, to the stage's clear.
class StageExtraRunOdra : public ::testing::TestWithParam<Attack> {};

TEST_P(StageExtraRunOdra, HerLivesWithHerDialogsToTheClearAndTheirReplayEndAlike) {
  RecordAndReplay(StageStretch(StageIds::Extra, Mark::FinalBoss, Mark::End, GetParam()), kClearBonus);
}

INSTANTIATE_TEST_SUITE_P(StageExtraRun, StageExtraRunOdra,
                         ::testing::Values(Attack{0, kWholeLives, 2}, Attack{2, kWholeLives, 2},
                                           Attack{4, kWholeLives, 2}, Attack{6, kWholeLives, 2},
                                           Attack{8, kWholeLives, 2}),
                         [](const ::testing::TestParamInfo<Attack>& info) {
                           return "Lives" + std::to_string(info.param.life + 1) + "To" +
                                  std::to_string(info.param.life + info.param.lives);
                         });

}  // namespace
}  // namespace qv
