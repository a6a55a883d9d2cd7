#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "determinism_harness.h"
#include "stg/game_input.h"

namespace qv {
namespace {

class Determinism : public ::testing::TestWithParam<DeterminismScenario> {};

TEST_P(Determinism, PlaybackReproducesEveryStepOfTheRecording) {
  const DeterminismScenario& s = GetParam();
  const DeterminismRun recorded = RunDeterminism(s, nullptr, s.keys);
  ASSERT_EQ(recorded.hashes.size(), static_cast<std::size_t>(s.steps));
  ASSERT_EQ(recorded.recorded.inputs.size(), static_cast<std::size_t>(s.steps));
  // From the title the run is saved through the end-of-run panels under a typed name.
  if (s.fromTitleStage > 0) {
    EXPECT_EQ(recorded.savedReplayName, "harness");
  }
  EXPECT_GT(recorded.maxLiveObjects, 50) << "the scenario should fill the field";
  if (s.touchPad) {
    // The pad really steered and the virtual key really shot.
    ASSERT_TRUE(recorded.recorded.joystickInputs.has_value());
    int moved = 0, shot = 0;
    for (const SVector2& v : *recorded.recorded.joystickInputs) moved += v.x != 0.0f ? 1 : 0;
    for (std::int32_t k : recorded.recorded.inputs)
      shot += (k & static_cast<std::int32_t>(ReplayKey::VirtualKeyShoot)) ? 1 : 0;
    EXPECT_EQ(moved, s.steps);
    EXPECT_EQ(shot, s.steps);
  }
  // Other hands on the controls during playback: only the record counts.
  const DeterminismRun replayed = RunDeterminism(s, &recorded.recorded, [](int step) { return step % 7 == 0 ? 1 : 2; });
  // Cosmetic effects draw from the effect generator, which no replay restores.
  EXPECT_EQ(FirstMismatch(recorded.gameplayHashes, replayed.gameplayHashes), -1);
  EXPECT_EQ(replayed.hits, recorded.hits);
  EXPECT_EQ(replayed.grazes, recorded.grazes);
  EXPECT_EQ(replayed.lives, recorded.lives);
  EXPECT_EQ(replayed.power, recorded.power);
}

// The hashes see the input and the generator: a run under other keys or
// another seed parts from the recording.
TEST(DeterminismHashes, AnotherSeedOrOtherKeysPartFromTheRecording) {
  DeterminismScenario s = DeterminismScenarios().front();
  s.steps = 200;
  const DeterminismRun base = RunDeterminism(s, nullptr, s.keys);
  DeterminismScenario seeded = s;
  seeded.seed = s.seed + 1;
  EXPECT_NE(FirstMismatch(base.hashes, RunDeterminism(seeded, nullptr, seeded.keys).hashes), -1);
  EXPECT_NE(FirstMismatch(base.hashes, RunDeterminism(s, nullptr, [](int) { return 0; }).hashes), -1);
}

// The boss fight as well, its boss wearing its circles and fire and its card
// showing its background and cut-in: the fight runs the same without them.
TEST(DeterminismPresentation, BossVisualsLeaveEveryStepOfTheFightAsWithoutThem) {
  for (const DeterminismScenario& off : DeterminismScenarios()) {
    if (!off.bossFight) continue;
    DeterminismScenario on = off;
    on.presentation = true;
    const DeterminismRun quiet = RunDeterminism(off, nullptr, off.keys);
    const DeterminismRun busy = RunDeterminism(on, nullptr, on.keys);
    EXPECT_EQ(quiet.bossVisualCalls, 0);
    EXPECT_GE(busy.bossVisualCalls, 3) << "circle, fire and the card's circle";
    EXPECT_EQ(FirstMismatch(quiet.gameplayHashes, busy.gameplayHashes), -1);
    EXPECT_EQ(busy.hits, quiet.hits);
    EXPECT_EQ(busy.bombs, quiet.bombs);
    return;
  }
  FAIL() << "no boss fight row";
}

// Shake and the cosmetic effects draw only from the effect generator and own
// no gameplay object: the play field runs the same with them as without.
TEST(DeterminismPresentation, ShakeAndEffectsOnLeaveEveryGameplayStepAsWithThemOff) {
  DeterminismScenario off = DeterminismScenarios().front();
  off.steps = 300;
  DeterminismScenario on = off;
  on.presentation = true;
  const DeterminismRun quiet = RunDeterminism(off, nullptr, off.keys);
  const DeterminismRun busy = RunDeterminism(on, nullptr, on.keys);
  EXPECT_GT(busy.shakeOffsets, 100);
  EXPECT_GT(busy.cosmeticEffects, 5);
  EXPECT_GT(busy.backgroundTravel, 1.0f);
  EXPECT_FLOAT_EQ(busy.maxBombDim, 0.5f);
  EXPECT_EQ(quiet.shakeOffsets, 0);
  EXPECT_EQ(FirstMismatch(quiet.gameplayHashes, busy.gameplayHashes), -1);
  EXPECT_EQ(busy.hits, quiet.hits);
  EXPECT_EQ(busy.grazes, quiet.grazes);
}

// The demo row's hashes as recorded once: changes to how objects are stored,
// ticked or drawn must leave every step of it as it was. Set
// QV_WRITE_GOLDEN=1 to re-record after a change of rules that is understood.
TEST(DeterminismGolden, DemoRowMatchesItsRecordedHashesStepForStep) {
  const std::filesystem::path path =
      std::filesystem::path(QV_SOURCE_DIR) / "tests" / "data" / "golden" / "demo_barrage_hashes.txt";
  const DeterminismScenario s = DeterminismScenarios().front();
  ASSERT_EQ(s.name, "demo barrage");
  const DeterminismRun run = RunDeterminism(s, nullptr, s.keys);
  if (const char* write = std::getenv("QV_WRITE_GOLDEN"); write && std::string(write) == "1") {
    std::ofstream out(path);
    for (std::uint64_t h : run.hashes) out << std::hex << h << "\n";
    GTEST_SKIP() << "recorded " << path;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << "missing " << path;
  std::vector<std::uint64_t> golden;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) golden.push_back(std::stoull(line, nullptr, 16));
  ASSERT_EQ(golden.size(), static_cast<std::size_t>(s.steps));
  EXPECT_EQ(FirstMismatch(golden, run.hashes), -1);
}

// The boss row is only worth its place while it bombs and takes a hit.
TEST(DeterminismBossFight, TheFightSeesBombsAndAMiss) {
  for (const DeterminismScenario& s : DeterminismScenarios()) {
    if (!s.bossFight) continue;
    const DeterminismRun run = RunDeterminism(s, nullptr, s.keys);
    EXPECT_GE(run.bombs, 2);
    EXPECT_GE(run.hits, 1);
    return;
  }
  FAIL() << "no boss fight row";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Determinism, ::testing::ValuesIn(DeterminismScenarios()),
                         [](const ::testing::TestParamInfo<DeterminismScenario>& info) {
                           std::string name;
                           for (char ch : info.param.name)
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace
}  // namespace qv
