#pragma once
// The player's lasting record: top-ten scores per character and difficulty,
// spell card history, play statistics and time, stage progress, Extra stage
// unlocks and the auto-bomb option. Loaded once at boot on the thread pool,
// changed on the main thread by game events and the menus, written only when
// dirty (application pause, quit, return to the title).
//
// "Player.save" is the record as compact JSON, UTF-8, gzip level 3, every
// byte XORed with SaveFileUtil::kSaveXorByte. A file that exists but does not
// decode is logged and set aside before anything is written over it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/async_data_store.h"
#include "data/player_save_data.h"
#include "stg/game_types.h"

namespace qv {

// Bounds of the save reader: anything beyond them is not a file we wrote.
struct SaveLimits {
  static constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;
  static constexpr std::size_t kMaxJsonBytes = std::size_t{64} << 20;
  static constexpr std::size_t kMaxListEntries = 100000;
  // Longer names are cut (on a character boundary), not refused.
  static constexpr std::size_t kMaxNameBytes = 256;
};

class SaveFileCodec {
 public:
  static std::vector<std::uint8_t> Encode(const PlayerSaveData& data);
  // None with *error set when the bytes are not a save.
  static std::optional<PlayerSaveData> Decode(std::vector<std::uint8_t> bytes, std::string* error);
};

class PlayerSaveStore : public AsyncDataStore {
 public:
  struct LoadResult {
    std::optional<PlayerSaveData> data;
    bool fileExists = false;
    std::string error;
  };

  ~PlayerSaveStore() override;

  void LoadAsync() override;
  void LoadWithCallback(std::function<void()> done);
  // Thread pool: reads and decodes; touches nothing else.
  static LoadResult LoadFile(const std::string& path);
  // Main thread: installs the result (a damaged file is set aside first).
  void OnFileLoaded(LoadResult result, const std::string& path, const std::function<void()>& done);
  void MarkLoaded() { loaded_ = true; }

  // Writes when dirty. True when nothing needed writing or the write worked;
  // a failure is logged and keeps the data dirty for the next try.
  bool Save();
  bool IsDirty() const { return dirty_; }
  // Null until loaded.
  PlayerSaveData* GetData() { return data_ ? &*data_ : nullptr; }
  const PlayerSaveData* GetData() const { return data_ ? &*data_ : nullptr; }
  // Tests and tools: install data as a finished load would.
  void SetDataForTesting(PlayerSaveData data);

  // ---- game events ----
  void SubscribeGameEvents();
  void UnsubscribeGameEvents();
  void OnStageStart(std::int32_t stageId);
  void OnBossSpawn();
  void OnBossDefeated();
  void OnBossSpellStart(const std::string& spellId);
  void OnBossSpellGetBonus(const std::string& spellId);
  // The stage the last StageStart named; what boss progress and new score
  // entries refer to.
  std::int32_t GetCurrentStageId() const { return currentStageId_; }

  // ---- stage progress ----
  PlayedStageData* FindPlayedStage(std::int32_t stage, PlayerCharacter c, GameRank r);
  PlayedStageData& GetOrAddPlayedStage(std::int32_t stage, PlayerCharacter c, GameRank r);
  bool HasPlayedStage(std::int32_t stage, PlayerCharacter c, GameRank r) const;
  bool HasMetStageBoss(std::int32_t stage, PlayerCharacter c, GameRank r) const;
  bool HasDefeatedStageBoss(std::int32_t stage) const;

  // ---- spell cards ----
  const SpellPlayInfoData* FindSpellPlayInfo(PlayerCharacter c, GameRank r, const std::string& spellId) const;
  SpellPlayInfoData& GetOrAddSpellPlayInfo(PlayerCharacter c, GameRank r, const std::string& spellId);

  // ---- play statistics ----
  const PlayInfoData* FindPlayInfo(PlayerCharacter c, GameRank r) const;
  PlayInfoData& GetOrAddPlayInfo(PlayerCharacter c, GameRank r);
  void AddPlayCount(PlayerCharacter c, GameRank r);
  void AddAllClear(PlayerCharacter c, GameRank r, bool continued);
  void BeginPlayTimeCount(PlayerCharacter c, GameRank r);
  void EndPlayTimeCount();
  // Once per rendered frame with the frame's scaled time.
  void TickPlayTime(float scaledDeltaSeconds);
  float GetPlayTimeFraction() const { return fraction_; }

  // ---- scores ----
  std::vector<ScoreRankData> GetScores(PlayerCharacter c, GameRank r) const;
  // Highest first; equal scores keep their stored order.
  std::vector<ScoreRankData> GetSortedScores(PlayerCharacter c, GameRank r) const;
  std::int64_t GetHighScore(PlayerCharacter c, GameRank r) const;
  // The 1-based place of the running score among the run's pair; -1 when it
  // would not enter the table.
  std::int32_t GetScoreRankPosition() const;
  bool CanEnterScoreRanking() const;
  ScoreRankData CreateScoreEntryFromRun(std::string name = {}) const;
  ScoreRankData AddScoreEntry(std::string name = {});

  // ---- Extra stage and auto-bomb ----
  void UnlockExtraStage(PlayerCharacter c);
  bool IsAnyExtraStageUnlocked() const;
  bool IsExtraStageAvailable() const { return IsAnyExtraStageUnlocked(); }
  void SetAutoSpell(bool on);
  bool IsAutoSpellEnabled() const;

  static constexpr std::size_t kScoresPerTable = 10;

 private:
  static bool ProgressCounts();
  PlayedStageData* CurrentStageRecord();
  std::vector<std::size_t> SortedScoreIndices(std::int32_t c, std::int32_t r) const;

  std::optional<PlayerSaveData> data_;
  bool dirty_ = false;
  // A damaged file that could not be moved aside yet: never write over it.
  bool setAsidePending_ = false;
  // Index into playInfos of the record whose time is counted.
  std::optional<std::size_t> counted_;
  float fraction_ = 0.0f;
  std::int32_t currentStageId_ = 0;
  // Handler ids of StageStart, BossSpawn, BossDefeated, BossSpellStart, BossSpellGetBonus.
  std::optional<std::array<std::uint64_t, 5>> subscriptions_;
};

}  // namespace qv
