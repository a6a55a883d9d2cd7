#pragma once
// The play scene's stage sequence: the current stage id and the sequence's
// state. It publishes itself while it lives, and its state as
// GameContext::stageState, which lower code tests for Play.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "barrage/stage_data.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "stg/game_types.h"

namespace qv {

struct EDProfile;
class LogicTask;
class MyPlaneObject;
struct PlaneDeathArgs;

// A stand-in for the play scene's background manager and renderer, for
// tests that drive the stage flow's waits. Unset (`exists` null), the flow
// asks BackgroundManager and BackgroundRenderer themselves; with no manager,
// or `exists` false, the load or unload is skipped with a log line.
struct StageBackgroundLink {
  static inline std::function<bool()> exists;
  static inline std::function<bool()> isIdle;
  // Loads the scene additively and calls back once it is ready.
  static inline std::function<void(const std::string& scene, std::function<void()> ready)> load;
  // Unloads the loaded scene (calls back at once when none is loaded).
  static inline std::function<void(std::function<void()> done)> unload;
  // Clears the background render texture to black between stages.
  static inline std::function<void()> clearTexture;
  static void Clear() {
    exists = nullptr;
    isIdle = nullptr;
    load = nullptr;
    unload = nullptr;
    clearTexture = nullptr;
  }
};

class GameController : public eng::Behaviour {
 public:
  // The published controller, or null outside the play scene.
  static GameController* GetInstance() { return instance_.Get(); }
  // Tests: a recorded stage starts from this seed instead of a fresh one,
  // so a recording is the same game every time it runs.
  static inline std::optional<std::int32_t> recordingSeedForTests;

  std::int32_t GetStageId() const { return stageId_; }
  GameControllerState GetState() const { return state_; }
  // Writers of the stage flow.
  void SetStageId(std::int32_t stageId);
  void SetState(GameControllerState state);

  // The stage data of the stage id for the run's difficulty, read at once;
  // null when there is none (the end of the content).
  static std::shared_ptr<StageData> LoadStageData(GameRank rank, std::int32_t stageId);
  void SetStageData(std::shared_ptr<StageData> data) { stageData_ = std::move(data); }
  const std::shared_ptr<StageData>& GetStageData() const { return stageData_; }

  static constexpr std::int32_t kMissRespawnFrame = 60;
  static constexpr float kStageStartMaskFadeSeconds = 3.0f;
  static constexpr float kStageClearMaskFadeSeconds = 2.0f;

  // Starts the loaded stage at start frame f: counters, clock, replay, seed,
  // plane, bombs, stage emitters, the title, then Play and the StageStart event.
  void OnStageStart(bool runStart, std::int32_t startFrame);
  // The restart and the return to the title: clock off, sounds dropped, state None.
  void StopStage();
  // During playback, puts the plane where the recorded stage began.
  void MovePlayerToSnapshotPosition();
  // The stage emitters of every profile of the data; all profiles compile
  // before any emitter starts. Returns how many started.
  static int StartStageEmitters(const StageData& data, std::int32_t startFrame);
  static int StartStageEmitters(const StageData& data, const std::vector<StageData::CompiledProfile>& compiled,
                                std::int32_t startFrame);
  // Makes the (not yet started) boss spawn task of a stage boss; the last
  // spell is given only for the final boss.
  using BossSpawnTaskMaker = std::function<std::shared_ptr<LogicTask>(const StageBossInfo& boss, bool final,
                                                                      const StageBossLSCInfo* lastSpell)>;
  // Null: the stage's own boss spawn tasks (tests set fixture bosses here).
  static inline BossSpawnTaskMaker makeBossSpawnTask;
  static std::shared_ptr<LogicTask> MakeBossSpawnTask(const StageBossInfo& boss, bool final,
                                                      const StageBossLSCInfo* lastSpell);
  // The boss tasks of the data's mid-boss and final boss, moved to frame f
  // when f > 0. Returns how many started.
  static int StartBossTasks(const StageData& data, std::int32_t startFrame);

  // --- Run start and stage load (game_controller_run.cpp) ---
  // Loads the character's plane, the first stage, then places the plane.
  eng::Routine RunStartRoutine(std::int32_t stageId, std::int32_t startFrame);
  // Stage data, background scene, music and dialogs, then the stage start;
  // without stage data, the end of the content.
  eng::Routine LoadStageRoutine(bool runStart, std::int32_t startFrame);
  // The background scene: loads (or unloads, with an empty name) once the
  // background manager is idle; skipped with a log line when there is none.
  static eng::Routine WaitBackgroundRoutine(std::string loadScene);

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
  // Frames from the clear to the end of the stage, once cleared.
  std::int32_t GetEndStageDelay() const { return endStageDelay_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline eng::Ref<GameController> instance_;
  std::int32_t stageId_ = 1;
  GameControllerState state_ = GameControllerState::None;
  // Counts the stage stops, so a load that waited across one can tell.
  std::uint32_t stops_ = 0;
  std::shared_ptr<StageData> stageData_;
  std::int32_t endStageDelay_ = 0;
  std::uint64_t planeDiedHandler_ = 0;
  void OnPlaneDied(const PlaneDeathArgs& death);
  eng::Routine NextStageRoutine();
  eng::Routine EndingRoutine();
  eng::Routine AfterEndingRoutine();
  eng::Routine EndingFallbackRoutine();
};

}  // namespace qv
