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

}  // namespace
}  // namespace qv
