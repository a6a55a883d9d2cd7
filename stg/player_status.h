#pragma once
// The counters of the run in progress: process-wide, main thread only. The
// setters keep every counter in its range and ask the HUD to redraw what
// they changed (when the panel manager and the HUD exist; otherwise the
// counters change silently). The score is not pushed: its display follows it.

#include <cstdint>
#include <map>
#include <vector>

#include "stg/game_types.h"
#include "stg/item_types.h"
#include "stg/replay_player_data.h"

namespace qv {

class PlayerStatus {
 public:
  static constexpr std::int32_t MaxLives = 8;
  static constexpr std::int32_t MaxSpellcards = 8;
  static constexpr std::int32_t LifeFragmentsPerLife = 5;
  static constexpr std::int32_t SpellcardFragmentsPerCard = 4;
  static constexpr std::int32_t MinPower = 100;
  static constexpr std::int32_t MaxPower = 400;
  static constexpr std::int32_t MaxStarPoint = 3000;

  // Last-spell quota per difficulty and stage; Easy and Normal have none.
  static inline const std::map<GameRank, std::map<std::int32_t, std::int32_t>> borderMaxTable = {
      {GameRank::Hard, {{1, 3}, {2, 5}, {3, 5}, {4, 8}, {5, 8}, {6, 6}}},
      {GameRank::Lunatic, {{1, 4}, {2, 6}, {3, 6}, {4, 9}, {5, 9}, {6, 7}}},
      {GameRank::Extra, {{100, 10}}},
  };

  static inline PlayerCharacter character = PlayerCharacter::Velda;
  static inline std::int32_t lifeCount = 2;
  static inline std::int32_t lifeFragmentCount = 0;
  static inline std::int32_t spellcardCount = 3;
  static inline std::int32_t spellcardFragmentCount = 0;
  static inline std::int32_t borderMax = 0;
  static inline std::int32_t borderCount = 0;
  static inline std::int32_t power = 100;
  static inline std::int32_t starPoint = 0;
  static inline StarShardColor starPointType = StarShardColor::Red;
  // 0..9,999,999,999; a multiple of 10 except when clamped at the top.
  static inline std::int64_t score = 0;
  // Point value: what a point item is worth at best.
  static inline std::int32_t maxItemScore = 0;
  static inline std::int32_t graze = 0;
  static inline std::int32_t greenPoint = 0;
  // Point items are worth (1 + scoreRate) x maxItemScore.
  static inline float scoreRate = 0.0f;
  static inline std::int32_t continuePlay = 0;
  static inline bool spellcardEnabled = true;
  static inline bool specialCardFlag = false;
  static inline std::vector<std::int32_t> clearedStages;
  static inline bool bombDuringSpellCard = false;
  static inline bool hitDuringSpellCard = false;

  // ---- resets and snapshots ----
  static void ResetForNewRun();
  // After the continue has counted itself in continuePlay.
  static void ResetForContinue();
  static ReplayPlayerDataArchive CreateSnapshot();
  // Null does nothing. Values out of their ranges (a damaged or foreign
  // replay) are clamped into them, with a warning.
  static void RestoreSnapshot(const ReplayPlayerDataArchive* archive);
  // Brings every counter of a snapshot into its range; true when one was out.
  static bool ClampSnapshot(ReplayPlayerDataArchive& archive);
  static void SetBorderMaxForStage(std::int32_t stageId, bool resetCount);

  // ---- setters ----
  // Truncated toward zero to a multiple of 10, then clamped to 0..MaxScore.
  static void AddScore(std::int64_t points);
  static void AddLifeFragments(std::int32_t n, bool* gained = nullptr);
  static bool AddLives(std::int32_t n);
  static void LoseLife();
  static void AddSpellcardFragments(std::int32_t n, bool* gained = nullptr);
  static bool AddSpellcards(std::int32_t n);
  static void UseSpellcard();
  static void ResetSpellcards();
  static void AddPower(std::int32_t n);
  static bool IsPowerMax() { return power >= MaxPower; }
  static std::int32_t GetPowerLevel() { return power / 100; }
  static void SetStarPointType(StarShardColor color);
  static void AddStarPoints(std::int32_t n);
  static void ResetStarPoints();
  static void AddMaxItemScore(std::int32_t n);
  static void AddGraze(std::int32_t n);
  static void AddBorder();
  static void ResetSpellCardFailFlags() {
    bombDuringSpellCard = false;
    hitDuringSpellCard = false;
  }
  // The last digit of a score is always 0, so it shows the continues.
  static std::int64_t GetScoreWithContinues() { return score + continuePlay; }
  static bool AreAllStagesCleared();
};

}  // namespace qv
