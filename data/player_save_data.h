/*
 * Plain value types that together form one save record, each with a Describe function that pairs
 * field names with its members. PlayerSaveData is the root and owns its rows by value, so moving
 * or replacing it carries the whole record. Rows name characters, difficulties and stages by
 * integer and hold no pointers to one another. Nothing here stops two rows from having the same
 * key; PlayerSaveStore searches before it adds.
 */
#pragma once
// The player's lasting record as the save file holds it. Members are listed
// in file order; never rename or reorder them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/fields.h"

namespace qv {

// The store only moves this forward: a boss spawn turns None into Fighting, and a defeat sets
// Defeated from either earlier state. A later spawn leaves Defeated as it is.
enum class StageBossState : std::int32_t { None = 0, Fighting = 1, Defeated = 2 };

// All score tables share one list; planeType and gameRank together tell which table a row belongs
// to.
struct ScoreRankData {
  std::int32_t planeType = 0;
  std::int32_t gameRank = 0;
  std::string playerName;
  std::int64_t score = 0;
  // Local wall-clock seconds since 1970.
  std::int64_t timestamp = 0;
  std::int32_t lastStageID = 0;
  bool allClear = false;

  static void Describe(eng::FieldList<ScoreRankData>& f) {
    f.Add("planeType", &ScoreRankData::planeType)
        .Add("gameRank", &ScoreRankData::gameRank)
        .Add("playerName", &ScoreRankData::playerName)
        .Add("score", &ScoreRankData::score)
        .Add("timestamp", &ScoreRankData::timestamp)
        .Add("lastStageID", &ScoreRankData::lastStageID)
        .Add("allClear", &ScoreRankData::allClear);
  }
  bool operator==(const ScoreRankData&) const = default;
};

// Keyed by planeType, gameRank and spellID. Both counters also rise in practice mode, but not in
// replays.
struct SpellPlayInfoData {
  std::int32_t planeType = 0;
  std::int32_t gameRank = 0;
  std::string spellID;
  std::int32_t bonusCount = 0;
  std::int32_t playCount = 0;

  static void Describe(eng::FieldList<SpellPlayInfoData>& f) {
    f.Add("planeType", &SpellPlayInfoData::planeType)
        .Add("gameRank", &SpellPlayInfoData::gameRank)
        .Add("spellID", &SpellPlayInfoData::spellID)
        .Add("bonusCount", &SpellPlayInfoData::bonusCount)
        .Add("playCount", &SpellPlayInfoData::playCount);
  }
  bool operator==(const SpellPlayInfoData&) const = default;
};

// Keyed by planeType and gameRank. Each rise of allClearCount_NoContinue comes with one of
// allClearCount, so it counts a subset of those clears.
struct PlayInfoData {
  std::int32_t planeType = 0;
  std::int32_t gameRank = 0;
  // Whole seconds.
  std::int64_t totalPlayTime = 0;
  std::int32_t playCount = 0;
  std::int32_t allClearCount = 0;
  std::int32_t allClearCount_NoContinue = 0;

  static void Describe(eng::FieldList<PlayInfoData>& f) {
    f.Add("planeType", &PlayInfoData::planeType)
        .Add("gameRank", &PlayInfoData::gameRank)
        .Add("totalPlayTime", &PlayInfoData::totalPlayTime)
        .Add("playCount", &PlayInfoData::playCount)
        .Add("allClearCount", &PlayInfoData::allClearCount)
        .Add("allClearCount_NoContinue", &PlayInfoData::allClearCount_NoContinue);
  }
  bool operator==(const PlayInfoData&) const = default;
};

struct PlayedStageData {
  std::int32_t stageID = 0;
  std::int32_t planeType = 0;
  std::int32_t gameRank = 0;
  // None in a stored row means the stage was started but its boss has not yet appeared.
  StageBossState bossState = StageBossState::None;

  static void Describe(eng::FieldList<PlayedStageData>& f) {
    f.Add("stageID", &PlayedStageData::stageID)
        .Add("planeType", &PlayedStageData::planeType)
        .Add("gameRank", &PlayedStageData::gameRank)
        .Add("bossState", &PlayedStageData::bossState);
  }
  bool operator==(const PlayedStageData&) const = default;
};

struct PlayerSaveData {
  std::vector<ScoreRankData> scores;
  std::vector<SpellPlayInfoData> spellInfos;
  std::vector<PlayInfoData> playInfos;
  std::vector<PlayedStageData> playedStageDatas;
  // Holds planeType numbers, at most one per character when added through UnlockExtraStage.
  std::vector<std::int32_t> unlockedStageExPlanes;
  // The stored choice only; the store reports it as enabled only once some Extra stage is
  // unlocked.
  bool autoSpell = false;

  static void Describe(eng::FieldList<PlayerSaveData>& f) {
    f.Add("scores", &PlayerSaveData::scores)
        .Add("spellInfos", &PlayerSaveData::spellInfos)
        .Add("playInfos", &PlayerSaveData::playInfos)
        .Add("playedStageDatas", &PlayerSaveData::playedStageDatas)
        .Add("unlockedStageExPlanes", &PlayerSaveData::unlockedStageExPlanes)
        .Add("autoSpell", &PlayerSaveData::autoSpell);
  }
  bool operator==(const PlayerSaveData&) const = default;
};

}  // namespace qv
