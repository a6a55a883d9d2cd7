/*
 * Builds one player save and one three-stage replay from constants and simple formulas, with no
 * clock or random source, so that their stored bytes can be compared with committed files.
 * SampleReplay is put together from SampleStage, and ExpectGolden and ReadGolden find their files
 * through the same path function. A change to any sample value changes the bytes, and the golden
 * files then no longer match.
 */
#pragma once
// Fixed sample records for the saved-data tests, and the golden-file check.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/player_save_data.h"
#include "engine/files.h"
#include "stg/replay_data.h"

namespace qv::test {

inline PlayerSaveData SampleSave() {
  PlayerSaveData d;
  // The values are positional, so the order of fields in the record types matters here. The rows
  // include a non-ASCII name and an empty one.
  d.scores = {{0, 1, "Ayla", 123456780, 1767000000, 6, true},
              {0, 1, "名前", 98765430, 1767000100, 3, false},
              {2, 10, "", 5000, 1767000200, 100, false}};
  d.spellInfos = {{0, 1, "1-1", 2, 5}, {3, 10, "ex-fsc", 0, 7}, {1, 2, "4-2-1", 1, 1}};
  d.playInfos = {{0, 1, 3725, 12, 2, 1}, {2, 10, 61, 1, 0, 0}};
  d.playedStageDatas = {
      {1, 0, 1, StageBossState::Defeated}, {2, 0, 1, StageBossState::Fighting}, {100, 2, 10, StageBossState::None}};
  d.unlockedStageExPlanes = {0, 2};
  d.autoSpell = true;
  return d;
}

inline StageReplayData SampleStage(std::int32_t id, std::size_t frames, bool vectors) {
  StageReplayData s;
  s.stageID = id;
  // Negative for small ids, such as -4198663 for stage 1, so the sign has to survive storage.
  s.randomSeed = -4200000 + id * 1337;
  s.score = 1000000LL * id + 3;
  // Spreads the values over 0 to 2047: stage 1 starts 1, 38, 75.
  for (std::size_t i = 0; i < frames; ++i) s.inputs.push_back(static_cast<std::int32_t>((i * 37 + id) % 2048));
  // Without vectors the optional stays unset, which differs from an empty list; with them there is
  // one vector for each input.
  if (vectors) {
    s.joystickInputs.emplace();
    for (std::size_t i = 0; i < frames; ++i)
      s.joystickInputs->emplace_back(0.1f * static_cast<float>(i % 11) - 0.5f, 1.0f / static_cast<float>(i + 3));
  }
  // For 600 frames the hits are at 200 and 300.
  s.playerHitFrames =
      std::vector<std::int32_t>{static_cast<std::int32_t>(frames / 3), static_cast<std::int32_t>(frames / 2)};
  s.startPlayData.lifeCount = 2 + id % 3;
  s.startPlayData.spellcardCount = 3;
  s.startPlayData.power = 100 + 50 * id;
  s.startPlayData.score = 1000000LL * (id - 1);
  s.startPlayData.maxItemScore = 100000 + id;
  s.startPlayData.graze = 17 * id;
  s.startPlayData.scoreRate = 0.1f * static_cast<float>(id);
  s.startPlayData.planePos = {3.25f * static_cast<float>(id), -160.0f, 0.0f};
  return s;
}

inline ReplayInfo SampleReplay() {
  ReplayInfo info;
  info.repVersion = "1";
  info.appVersion = "0.1.0";
  info.platformType = PlatformType::Android;
  info.playerName = "Ayla";
  info.timestamp = 1767000000;
  info.planeType = PlayerCharacter::Pirell;
  info.inputSourceType = MoveControlType::Touchpad;
  info.autoPreDeadSpell = true;
  info.gameRank = GameRank::Hard;
  info.isPracticeMode = false;
  info.practiceMode = PracticeMode::Stage;
  info.lastStageID = 3;
  info.allClear = false;
  info.stageDatas = {SampleStage(1, 600, true), SampleStage(2, 450, true), SampleStage(3, 300, true)};
  return info;
}

inline std::string GoldenPath(const std::string& name) {
  // QV_SOURCE_DIR has to be defined by the build as a string.
  return std::string(QV_SOURCE_DIR) + "/tests/data/golden/" + name;
}

// The bytes must equal the committed golden file. On a mismatch the bytes
// are left in /tmp for a look; the golden file is never
// rewritten by the test.
inline void ExpectGolden(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  auto golden = eng::Files::ReadBytes(GoldenPath(name));
  // Existence is tested first, so an absent file is never dereferenced; both cases end in the same
  // non-fatal failure, and the test goes on.
  if (!golden || *golden != bytes) {
    const std::string actual = "/tmp/qv_golden_" + name + ".actual";
    eng::Files::WriteBytes(actual, bytes);
    ADD_FAILURE() << GoldenPath(name) << (golden ? " differs from" : " is missing;") << " the bytes written now are in "
                  << actual;
  }
}

// The golden file's bytes; empty when it is missing (ExpectGolden reports that).
inline std::vector<std::uint8_t> ReadGolden(const std::string& name) {
  return eng::Files::ReadBytes(GoldenPath(name)).value_or(std::vector<std::uint8_t>{});
}

}  // namespace qv::test
