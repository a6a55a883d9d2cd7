#pragma once
// Records every run that is not itself a replay, and plays replays back. Per
// stage it keeps the seed, the key bits of every counted frame, the move
// vectors under joystick or touch-pad movement, the frames the player was hit
// and the run state at the stage start; feeding those back into the same
// fixed steps with the same seed reproduces the run. The stage clock drives
// it once per step; the stage flow starts, ends and resets it. Main thread
// only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/singleton.h"
#include "engine/math_types.h"
#include "stg/game_types.h"
#include "stg/replay_data.h"

namespace qv {

class ReplayRecorder {
 public:
  // Over eleven minutes of stage frames: a stage appends without allocating.
  static constexpr std::size_t kInitialCapacity = 40000;

  std::vector<std::int32_t> keyBits;
  std::vector<eng::Vec2> moveVectors;
  std::vector<std::int32_t> hitFrames;

  ReplayRecorder();

  // The latched GameInput as key bits: every held key, and VirtualKeyShoot
  // only under joystick or touch-pad movement.
  static std::int32_t GetKeyBits();

  // This frame's key bits and, under joystick or touch-pad movement, its vector.
  void RecordFrame();
  void RecordHit(std::int32_t frame) { hitFrames.push_back(frame); }
  // Empties the lists; their room stays.
  void Clear();
  bool HasFrames() const { return !keyBits.empty(); }
  std::int32_t GetFrameCount() const { return static_cast<std::int32_t>(keyBits.size()); }
};

class ReplayPlayer {
 public:
  // Sets ReplayInput from the record's entry for this frame; past the end of
  // the record, or without one, no keys and a zero vector.
  void FeedFrame(std::int32_t frame);
  // Steps the clock does not count: every replayed key released.
  void ClearInput();
  // At the end of the replay's last stage, the pause menu without resume one
  // step later, unless the stage clear turned the prompt off.
  void ScheduleEndPrompt();
  static void ShowEndMenu();

  void SetStage(const StageReplayData* record, bool isLastStage);
  void ClearStage();
  const StageReplayData* GetStageRecord() const { return record_; }
  std::int32_t GetLastFedFrame() const { return lastFedFrame_; }
  bool IsLastStage() const { return isLastStage_; }
  bool IsEndPromptEnabled() const { return endPromptEnabled_; }
  void DisableEndPrompt() { endPromptEnabled_ = false; }

 private:
  // Points into the manager's stage records, which do not change while a
  // replay plays.
  const StageReplayData* record_ = nullptr;
  bool isLastStage_ = false;
  std::int32_t lastFedFrame_ = 0;
  bool endPromptEnabled_ = true;
};

class ReplayManager : public Singleton<ReplayManager> {
 public:
  // Writes a finished recording into a slot: the data manager's replay file
  // store unless replaced. Returns whether the slot now holds it; a writer
  // that throws counts as a failed write.
  using ReplayWriter = std::function<bool(std::int32_t slot, const ReplayInfo& info)>;

  ReplayManager();

  ReplayMode GetMode() const { return mode_; }

  // Run start without a replay.
  void StartRecording();
  // Run start with a loaded replay's stages; an empty list does nothing.
  void StartPlayback(const std::vector<StageReplayData>& stages);
  // Continue, restart, return to the title: nothing kept.
  void Reset();

  // After the stage clock is set and before the seed is drawn.
  void OnStageBegin();
  // The record being played, or null.
  const StageReplayData* GetPlaybackStageData() const { return player_.GetStageRecord(); }
  // Every counted step, with the frame just reached.
  void OnStageFrame(std::int32_t frame);
  // Every step the clock does not count.
  void OnIdleFrame();
  // Whenever something hits the player while recording.
  void RecordPlayerHit();
  // During playback: whether the stage record lists the current stage frame
  // as a hit. Nullopt outside playback: contacts count as they happen.
  std::optional<bool> RecordedHitThisFrame() const;
  // When the stage clock stops at the end of a stage.
  void OnStageEnd();
  // The cleared stage leads to the ending or the end-of-content menu instead.
  void DisableEndPrompt();
  // A stage in which no frame was counted leaves no record.
  void FinishStageRecord();
  ReplayInfo BuildReplayInfo(const std::string& playerName) const;
  // Only while recording; the recording ends once the write worked. False
  // when nothing was written: not recording, no stage recorded at all, no
  // writer, or a failed write (the recording is kept for another try).
  bool SaveReplay(std::int32_t slot, const std::string& playerName);
  std::int32_t GetRecordedFrameCount() const { return recorder_.GetFrameCount(); }

  void SetReplayWriter(ReplayWriter writer) { writer_ = std::move(writer); }
  // The writer every manager starts with.
  static ReplayWriter FileStoreWriter();

  const std::vector<StageReplayData>& GetStageRecords() const { return stageRecords_; }
  const ReplayRecorder& GetRecorder() const { return recorder_; }
  const ReplayPlayer& GetPlayer() const { return player_; }
  const std::optional<ReplayPlayerDataArchive>& GetStartSnapshot() const { return startSnapshot_; }

 private:
  ReplayRecorder recorder_;
  ReplayPlayer player_;
  std::vector<StageReplayData> stageRecords_;
  std::optional<ReplayPlayerDataArchive> startSnapshot_;
  // Writes the mode and its two GameContext flags together.
  void SetMode(ReplayMode mode);
  ReplayMode mode_ = ReplayMode::None;
  ReplayWriter writer_;
};

}  // namespace qv
