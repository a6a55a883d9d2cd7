#pragma once
// The play scene's UI holder. It publishes itself while it lives; the stage
// steps its dialog once per stage step after the shake. The boss bar and the
// dialog display live in the HUD; the panel takes them when its slots are
// empty, hands the boss fight its hooks into them while it lives, and closes
// the dialog and hides the bar when the play scene goes.

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/component.h"
#include "engine/object.h"

namespace qv {

class PlayLoading;

// What the play panel steps once per stage step; the dialog display
// implements it.
class DialogStepTarget {
 public:
  virtual ~DialogStepTarget() = default;
  virtual void OnStageStep() = 0;
};

class Panel_Play : public eng::Behaviour {
 public:
  // A component that is also a DialogStepTarget, or empty.
  eng::Ref<eng::Component> dialogController;
  eng::Ref<eng::Component> bossStatusBar;
  eng::Ref<PlayLoading> playLoading;

  // The published panel, or null outside the play scene.
  static Panel_Play* Instance() { return instance_.Get(); }
  static Panel_Play* GetInstance() { return instance_.Get(); }

  // One stage step of the dialog.
  void TickDialog() {
    ++dialogSteps_;
    if (auto* target = dynamic_cast<DialogStepTarget*>(dialogController.Get())) target->OnStageStep();
  }
  std::int64_t DialogStepCount() const { return dialogSteps_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline eng::Ref<Panel_Play> instance_;
  std::int64_t dialogSteps_ = 0;
};

}  // namespace qv
