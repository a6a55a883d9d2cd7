#pragma once
// Stage 6's background script, in three phases: the first camera rises
// (only when the stage starts at its first frame), the second camera takes
// over behind a mask fade with sparkles and a rise of its own, then the
// clouds go and the second sky shows.

#include <cstdint>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "presentation/bg_ctrl_base.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace eng

namespace qv {

class BackgroundCamera;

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
  eng::Tween tween1_;
  eng::Tween tween2_;
};

// Builds the scene into `scene`; its root takes the scene's name.
void BuildStage06Background(eng::Scene& scene);

}  // namespace qv
