#pragma once
// The boot and the moves between the title and a run. Lives on the boot
// scene's persistent object, so its routines survive the scene changes they
// cause: start a run or a replay, restart, return to the title.

#include <cstdint>
#include <optional>
#include <string>

#include "core/scene_singleton.h"
#include "engine/routine.h"
#include "stg/replay_data.h"

namespace qv {

class GameManager : public SceneSingleton<GameManager> {
 public:
  // The start-up panel stays at least this long (real time).
  static constexpr double kMinBootSeconds = 2.5;

  void ShowMainMenu();
  void HideMainMenu();
  void ShowVirtualButtons();
  void HideVirtualButtons();

  void StartGame();
  void StartReplay(const std::string& fileName);
  void RestartGame();
  void ReturnToTitle();

  static void ApplyInputSettings();
  void SetupReplayMode(std::int32_t startStage);

  eng::Routine BootRoutine();
  eng::Routine StartGameRoutine(std::optional<std::string> replayName);
  eng::Routine RestartRoutine();
  eng::Routine ReturnToTitleRoutine();
  eng::Routine LoadReplayRoutine(std::string fileName);

  const std::optional<ReplayInfo>& GetReplayToPlay() const { return replay_; }
  void SetReplayToPlay(std::optional<ReplayInfo> replay) { replay_ = std::move(replay); }
  bool IsBootComplete() const { return bootDone_; }

 protected:
  void OnInit() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The run start shared by a start and a restart; false when a replay to
  // play has no record of the start stage.
  eng::Routine BeginRun(bool firstStart, bool& ok);
  eng::Routine AbandonReplayStart();
  void EmptyPools();

  std::optional<ReplayInfo> replay_;
  bool bootDone_ = false;
  std::uint64_t restartHandler_ = 0, titleHandler_ = 0, continueHandler_ = 0;
};

}  // namespace qv
