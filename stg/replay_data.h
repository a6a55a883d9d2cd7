#pragma once
// A replay in memory: one record per stage (seed, key bits per counted frame,
// move vectors, hit frames, the run state at the stage start) and the whole
// run's header. The file form is the replay file store's business.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/game_system.h"
#include "engine/math_types.h"
#include "stg/game_types.h"
#include "stg/replay_player_data.h"

namespace qv {

struct SVector2 {
  float x = 0.0f;
  float y = 0.0f;

  SVector2() = default;
  SVector2(float x, float y) : x(x), y(y) {}
  explicit SVector2(eng::Vec2 v) : x(v.x), y(v.y) {}
  eng::Vec2 ToVector2() const { return {x, y}; }
  bool operator==(const SVector2&) const = default;
};

struct SVector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  SVector3() = default;
  SVector3(float x, float y, float z) : x(x), y(y), z(z) {}
  explicit SVector3(eng::Vec3 v) : x(v.x), y(v.y), z(v.z) {}
  eng::Vec3 ToVector3() const { return {x, y, z}; }
  bool operator==(const SVector3&) const = default;
};

struct StageReplayData {
  std::int32_t stageID = 0;
  // What StgRandom was seeded with at the stage start.
  std::int32_t randomSeed = 0;
  // Score plus continues when the record was finished.
  std::int64_t score = 0;
  // One ReplayKey bit set per counted frame; entry i is stage frame i + 1.
  std::vector<std::int32_t> inputs;
  // One move vector per counted frame under joystick or touch-pad movement;
  // absent under keyboard movement.
  std::optional<std::vector<SVector2>> joystickInputs;
  // The stage frames on which the plane was hit. Absent (a record without the
  // list) lets contacts count in playback; present but empty lets no hit through.
  std::optional<std::vector<std::int32_t>> playerHitFrames;
  ReplayPlayerDataArchive startPlayData;
};

// What a replay says about its run as a whole; the file's header carries the
// same members.
struct ReplayRunInfo {
  std::string repVersion;
  std::string appVersion;
  PlatformType platformType = PlatformType::Unknown;
  std::string playerName;
  std::int64_t timestamp = 0;
  PlayerCharacter planeType = PlayerCharacter::Velda;
  // The run's movement type, whatever the name says; stored as it is.
  MoveControlType inputSourceType = MoveControlType::Keyboard;
  bool autoPreDeadSpell = false;
  GameRank gameRank = GameRank::Easy;
  bool isPracticeMode = false;
  PracticeMode practiceMode = PracticeMode::Stage;
  std::int32_t lastStageID = 0;
  bool allClear = false;

  bool operator==(const ReplayRunInfo&) const = default;
};

struct ReplayInfo : ReplayRunInfo {
  std::vector<StageReplayData> stageDatas;
};

}  // namespace qv
