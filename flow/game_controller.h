#pragma once
// The play scene's stage sequence: the current stage id and the sequence's
// state. It publishes itself while it lives, and its state as
// GameContext::stageState, which lower code tests for Play.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "barrage/stage_data.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "stg/game_types.h"

namespace qv {

struct EDProfile;

class GameController : public eng::Behaviour {
 public:
  // The published controller, or null outside the play scene.
  static GameController* GetInstance() { return instance_.Get(); }

  std::int32_t GetStageId() const { return stageId_; }
  GameControllerState GetState() const { return state_; }
  // Writers of the stage flow.
  void SetStageId(std::int32_t stageId) { stageId_ = stageId; }
  void SetState(GameControllerState state);

  // The stage data of the stage id for the run's difficulty, read at once;
  // null when there is none (the end of the content).
  static std::shared_ptr<StageData> LoadStageData(GameRank rank, std::int32_t stageId);
  void SetStageData(std::shared_ptr<StageData> data) { stageData_ = std::move(data); }
  const std::shared_ptr<StageData>& GetStageData() const { return stageData_; }

  // Starts the loaded stage at start frame f: counters, clock, replay, seed,
  // plane, bombs, stage emitters, the title, then Play and the StageStart event.
  void OnStageStart(bool runStart, std::int32_t startFrame);
  // The restart and the return to the title: clock off, sounds dropped, state None.
  void StopStage();
  // During playback, puts the plane where the recorded stage began.
  void MovePlayerToSnapshotPosition();
  // The mid-boss and boss spawn tasks of the stage data, moved on to the start frame.
  static void StartBossTasks(const StageData& data, std::int32_t startFrame);
  // The stage emitters of every profile of the data; all profiles compile
  // before any emitter starts. Returns how many started.
  static int StartStageEmitters(const StageData& data, std::int32_t startFrame);
  static int StartStageEmitters(const StageData& data, const std::vector<StageData::CompiledProfile>& compiled,
                                std::int32_t startFrame);
  // --- Run start and stage load (game_controller_run.cpp) ---
  // What a stage load does beyond the clock, replay, seed and input: stage
  // data, background, plane, music. The stage flow installs it; tests put a
  // fixture stage here.
  using StageLoadHook = std::function<eng::Routine(GameController&, bool runStart, std::int32_t startFrame)>;
  static inline StageLoadHook stageLoadHook;
  eng::Routine RunStartRoutine(std::int32_t stageId, std::int32_t startFrame);
  eng::Routine LoadStageRoutine(bool runStart, std::int32_t startFrame);
  // Time reset, clock stopped, music stopped, queued sounds dropped, state None.
  void StopRunStage();

  // --- Stage end, ending, game over, continue (game_controller_end.cpp) ---
  static constexpr int kMinEndStageDelay = 120;
  static std::int64_t GetStageClearBonus(std::int32_t stageId, GameRank rank);
  static bool CanSaveScore();
  void OnStageClear();
  void EndStage();
  void OnGameOver();
  void ContinueGame();
  void PlayEnding(std::shared_ptr<const EDProfile> profile);
  void OnEndingFinished();
  // The plane's respawn after a continue (the respawn task of the stage
  // flow, reason ReliveAndContinuePlay); the stage flow installs it.
  static inline std::function<void(PlayerCharacter)> continueRespawn;
  // Frames from the clear to the end of the stage, once cleared.
  std::int32_t GetEndStageDelay() const { return endStageDelay_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline eng::Ref<GameController> instance_;
  std::int32_t stageId_ = 1;
  GameControllerState state_ = GameControllerState::None;
  std::shared_ptr<StageData> stageData_;
  std::int32_t endStageDelay_ = 0;
  eng::Routine NextStageRoutine();
  eng::Routine EndingRoutine();
  eng::Routine AfterEndingRoutine();
  eng::Routine EndingFallbackRoutine();
};

}  // namespace qv
