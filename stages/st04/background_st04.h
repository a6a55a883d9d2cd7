#pragma once
// Stage 4's background, the fox spirits' hill shrine at noon in late autumn,
// and its script: the flying camera over the pampas grass gives way to a
// second, fixed camera over the shrine's mirror-floor behind a mask fade;
// the floor turns, and at last the camera lifts to look ahead.

#include <cstdint>

#include "engine/object.h"
#include "engine/scene.h"
#include "presentation/bg_ctrl_base.h"

namespace eng {
class Animator;
class Material;
class MeshRenderer;
}  // namespace eng

namespace qv {

class BackgroundCamera;
class BgCameraMoveController;

class BgCtrl_St04 : public BgCtrl_Phased {
 public:
  enum class CameraPhase : std::int32_t { Pos1 = 0, Pos2 = 1 };
  enum class GroundPhase : std::int32_t { P1 = 0, P2 = 1 };

  eng::Ref<BgCameraMoveController> bgCamMove1;
  eng::Ref<BackgroundCamera> bgCamera1;
  eng::Ref<BackgroundCamera> bgCamera2;
  std::int32_t maskFadeInAtFrame = 0;
  std::int32_t pos2AtFrame = 0;
  std::int32_t maskFadeOutAtFrame = 0;
  eng::Ref<eng::MeshRenderer> ground;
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
  eng::Material* groundMaterial_ = nullptr;
  float angle_ = 0.0f;
};

// Builds the scene into `scene`; its root takes the scene's name.
void BuildStage04Background(eng::Scene& scene);

}  // namespace qv
