#pragma once
// The play panel of the play scene. It publishes itself while it lives; the
// stage steps its dialog once per stage step after the shake, and the panel
// counts those steps.

#include "engine/object.h"
#include "presentation/ui_mgr.h"

namespace qv {

class Panel_Play : public BasePanel {
 public:
  // The published panel, or null outside the play scene.
  static Panel_Play* Instance() { return instance_.Get(); }

  // One stage step of the dialog.
  void TickDialog() { ++dialogSteps_; }
  std::int64_t DialogStepCount() const { return dialogSteps_; }

 protected:
  void Awake() override { instance_ = this; }
  void OnDestroy() override {
    if (instance_.Get() == this) instance_.Reset();
  }

 private:
  static inline eng::Ref<Panel_Play> instance_;
  std::int64_t dialogSteps_ = 0;
};

}  // namespace qv
