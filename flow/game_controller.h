#pragma once
// The play scene's stage sequence: the current stage id and the sequence's
// state. It publishes itself while it lives, and its state as
// GameContext::stageState, which lower code tests for Play.

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "stg/game_types.h"

namespace qv {

class GameController : public eng::Behaviour {
 public:
  // The published controller, or null outside the play scene.
  static GameController* GetInstance() { return instance_.Get(); }

  std::int32_t GetStageId() const { return stageId_; }
  GameControllerState GetState() const { return state_; }
  // Writers of the stage flow.
  void SetStageId(std::int32_t stageId) { stageId_ = stageId; }
  void SetState(GameControllerState state);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline eng::Ref<GameController> instance_;
  std::int32_t stageId_ = 1;
  GameControllerState state_ = GameControllerState::None;
};

}  // namespace qv
