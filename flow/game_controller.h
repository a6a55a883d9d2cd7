#pragma once
// The play scene's stage sequence. It publishes itself while it lives; other
// code reads the current stage id and tests the state for Play. Loading and
// starting stages join it with the stage flow.

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/object.h"

namespace qv {

enum class GameControllerState : std::int32_t {
  None = 0,
  LoadingStage = 1,
  LoadStageFinish = 2,
  LoadingStage_NoMoreStage = 3,
  Play = 4,
  WillLoadNextStage = 5,
  Ending = 6,
};

class GameController : public eng::Behaviour {
 public:
  // The published controller, or null outside the play scene.
  static GameController* GetInstance() { return instance_.Get(); }

  std::int32_t GetStageId() const { return stageId_; }
  GameControllerState GetState() const { return state_; }
  // Writers of the stage flow.
  void SetStageId(std::int32_t stageId) { stageId_ = stageId; }
  void SetState(GameControllerState state) { state_ = state; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline eng::Ref<GameController> instance_;
  std::int32_t stageId_ = 1;
  GameControllerState state_ = GameControllerState::None;
};

}  // namespace qv
