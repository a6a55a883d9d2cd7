#pragma once
// Stage 5's background script: the camera flies on, brakes sideways onto the
// stairs, passes through fog and settles in its second holder.

#include <cstdint>

#include "engine/object.h"
#include "engine/scene.h"
#include "presentation/bg_ctrl_base.h"

namespace eng {
class Transform;
}

namespace qv {

class BgCameraMoveController;
class SpriteFadeGroup;

// The camera flies on, brakes sideways onto the stairs, passes through fog
// and settles in its second holder.
class BgCtrl_St05 : public BgCtrl_Phased {
 public:
  enum class Phase : std::int32_t { P1 = 0, P2 = 1 };

  eng::Ref<eng::Transform> bgCamera;
  eng::Ref<eng::Transform> bgCameraHolder2;
  eng::Ref<BgCameraMoveController> bgCamMove;
  eng::Ref<eng::Transform> camHorizontalMoveRoot;
  float horizontalMoveSpeed = 0.0f;
  eng::Ref<SpriteFadeGroup> fogFadeGroup;
  std::int32_t p1MoveToStairsAtFrame = 0;
  std::int32_t p1ShowFogAtFrame = 0;
  std::int32_t p2AtFrame = 0;

  void StartBackground(std::int32_t stageFrame) override;
  void Step();
  Phase GetPhase() const { return phase_; }
  bool IsBraking() const { return braking_; }
  // One braking step of the root toward target x; true on arrival.
  static bool BrakeStep(eng::Transform* root, float target, float& speed, float& deceleration);

 protected:
  void Awake() override;
  void FixedUpdate() override { Step(); }

 private:
  Phase phase_ = Phase::P1;
  bool braking_ = false;
  float speed_ = 0.0f;
  float deceleration_ = 0.0f;
};

// Builds the scene into `scene`; the root takes the scene's name.
void BuildStage05Background(eng::Scene& scene);

}  // namespace qv
