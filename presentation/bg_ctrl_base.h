#pragma once
// Base of the per-stage background scripts. A script publishes itself as the
// running background while it exists; the stage start starts it at the
// stage's start frame. Each stage's own script lives with its stage; the two
// shapes most of them take are here. Scripts count fixed steps from the
// stage's start frame, so their frame values are stage frames and a stage
// started late skips what lies before.

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/object.h"

namespace qv {

class BgCameraMoveController;

class BgCtrlBase : public eng::Behaviour {
 public:
  virtual void StartBackground(std::int32_t stageFrame) {}

 protected:
  // Scripts that override these call the base versions.
  void Awake() override;
  void OnDestroy() override;

  // The background mask's fades; nothing without a mask.
  static void MaskFadeIn(float seconds);
  static void MaskFadeOut(float seconds);
  // Starts or stops a camera flight; nothing without one.
  static void SetMove(BgCameraMoveController* move, bool on);
};

// The camera flies along z in an endless loop from the stage's start.
class BgCtrl_Flight : public BgCtrlBase {
 public:
  eng::Ref<BgCameraMoveController> bgCamMove;
  void StartBackground(std::int32_t stageFrame) override;
};

// Counts steps from the start frame while running.
class BgCtrl_Phased : public BgCtrlBase {
 public:
  bool IsRunning() const { return running_; }
  std::int32_t Counter() const { return counter_; }

 protected:
  void Begin(std::int32_t stageFrame) {
    running_ = true;
    counter_ = stageFrame > 0 ? stageFrame : 0;
  }
  bool running_ = false;
  std::int32_t counter_ = 0;
};

}  // namespace qv
