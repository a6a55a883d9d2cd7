/*
 * Declares two families of background script: flight scripts, which only switch a camera mover on,
 * and phased ones, which share a running flag and a step counter. In the phased family
 * StartBackground has to call Begin before Step does anything. FixedUpdate just forwards to the
 * public Step, so a caller can also advance a script by hand.
 */
#pragma once
// One background script per stage. Each counts fixed steps from the stage's
// start frame, so its frame values are stage frames and a stage started late
// skips what lies before.

#include <cstdint>

#include "engine/object.h"
#include "engine/tween/tween.h"
#include "presentation/bg_ctrl_base.h"

namespace eng {
class Animator;
class GameObject;
class Material;
class MeshRenderer;
class ParticleSystem;
class Transform;
}  // namespace eng

namespace qv {

class BackgroundCamera;
class BgCameraMoveController;
class SpriteFadeGroup;

// Stages 1, 2, 3 and Extra: the camera flies along z in an endless loop.
class BgCtrl_Flight : public BgCtrlBase {
 public:
  eng::Ref<BgCameraMoveController> bgCamMove;
  void StartBackground(std::int32_t stageFrame) override;
};
class BgCtrl_St01 : public BgCtrl_Flight {};
class BgCtrl_St02 : public BgCtrl_Flight {};
class BgCtrl_St03 : public BgCtrl_Flight {};
class BgCtrl_StEx : public BgCtrl_Flight {};

// Counts steps from the start frame while running.
class BgCtrl_Phased : public BgCtrlBase {
 public:
  bool IsRunning() const { return running_; }
  std::int32_t Counter() const { return counter_; }

 protected:
  // A negative start becomes zero. Step increments before it compares, so Begin(0) makes 1 the
  // first frame tested and Begin(300) makes it 301; an event set to the start frame itself does
  // not fire.
  void Begin(std::int32_t stageFrame) {
    running_ = true;
    counter_ = stageFrame > 0 ? stageFrame : 0;
  }
  // Set by Begin and not cleared again by these classes; until then Step returns without counting.
  bool running_ = false;
  std::int32_t counter_ = 0;
};

class BgCtrl_St04 : public BgCtrl_Phased {
 public:
  enum class CameraPhase : std::int32_t { Pos1 = 0, Pos2 = 1 };
  // Advances only once the camera is at Pos2, so ground P2 never goes with camera Pos1.
  enum class GroundPhase : std::int32_t { P1 = 0, P2 = 1 };

  eng::Ref<BgCameraMoveController> bgCamMove1;
  eng::Ref<BackgroundCamera> bgCamera1;
  eng::Ref<BackgroundCamera> bgCamera2;
  std::int32_t maskFadeInAtFrame = 0;
  std::int32_t pos2AtFrame = 0;
  std::int32_t maskFadeOutAtFrame = 0;
  eng::Ref<eng::MeshRenderer> ground;
  // Degrees per second, since Step multiplies it by the fixed time step; its sign sets the
  // direction.
  float groundRotateSpeed_P1 = 0.0f;
  eng::Ref<eng::Animator> camAnim;
  std::int32_t p2AtFrame = 0;

  void StartBackground(std::int32_t stageFrame) override;
  void Step();
  CameraPhase GetCameraPhase() const { return cameraPhase_; }
  GroundPhase GetGroundPhase() const { return groundPhase_; }
  float GroundAngle() const { return angle_; }

 protected:
  void Awake() override;
  void FixedUpdate() override { Step(); }

 private:
  CameraPhase cameraPhase_ = CameraPhase::Pos1;
  GroundPhase groundPhase_ = GroundPhase::P1;
  // Borrowed from the ground renderer and not deleted here. While it is null the angle still
  // advances but is not written anywhere.
  eng::Material* groundMaterial_ = nullptr;
  float angle_ = 0.0f;
};

class BgCtrl_St05 : public BgCtrl_Phased {
 public:
  enum class Phase : std::int32_t { P1 = 0, P2 = 1 };

  eng::Ref<eng::Transform> bgCamera;
  eng::Ref<eng::Transform> bgCameraHolder2;
  eng::Ref<BgCameraMoveController> bgCamMove;
  eng::Ref<eng::Transform> camHorizontalMoveRoot;
  // Distance per step, not per second: BrakeStep adds it to x without a time factor. It has to be
  // positive for the root to move.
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
  // Set at p1MoveToStairsAtFrame; cleared on arrival, or at once when there is no root to move.
  bool braking_ = false;
  float speed_ = 0.0f;
  float deceleration_ = 0.0f;
};

class BgCtrl_St06 : public BgCtrl_Phased {
 public:
  enum class Phase : std::int32_t { P1 = 0, P2 = 1, P3 = 2 };

  eng::Ref<BackgroundCamera> bgCamera1;
  eng::Ref<BackgroundCamera> bgCamera2;
  eng::Ref<eng::Transform> camRoot1;
  eng::Ref<eng::Transform> camRoot2;
  eng::Ref<eng::GameObject> cloudObj;
  eng::Ref<eng::ParticleSystem> eff_particle;
  eng::Ref<eng::GameObject> skyObj1;
  eng::Ref<eng::GameObject> skyObj2;
  std::int32_t p1MaskFadeInAtFrame = 0;
  std::int32_t p2AtFrame = 0;
  std::int32_t p2PlayEffAtFrame = 0;
  std::int32_t p2CameraMoveUpAtFrame = 0;
  std::int32_t p2MaskFadeInAtFrame = 0;
  std::int32_t p3AtFrame = 0;

  void StartBackground(std::int32_t stageFrame) override;
  void Step();
  Phase GetPhase() const { return phase_; }
  bool IsRaisingCamera() const { return tween1_.IsActive() || tween2_.IsActive(); }

 protected:
  void FixedUpdate() override { Step(); }
  void OnDestroy() override;

 private:
  void StopTweens();
  Phase phase_ = Phase::P1;
  // One handle per camera root: tween1_ raises camRoot1 in P1 and tween2_ raises camRoot2 in P2.
  // Each phase change kills whichever is still active.
  eng::Tween tween1_;
  eng::Tween tween2_;
};

void RegisterBgCtrlTypes();

}  // namespace qv
