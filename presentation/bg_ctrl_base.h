#pragma once
// Base of the per-stage background scripts. A script publishes itself as the
// running background while it exists; the stage start starts it at the
// stage's start frame.

#include <cstdint>

#include "engine/behaviour.h"

namespace qv {

class BgCtrlBase : public eng::Behaviour {
 public:
  virtual void StartBackground(std::int32_t stageFrame) {}

 protected:
  // Scripts that override these call the base versions.
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace qv
