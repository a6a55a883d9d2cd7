#pragma once
// The on-screen touch controls panel. It is published as
// GameContext::touchControls while it exists and hides itself when the ending
// starts.

#include <cstdint>

#include "presentation/ui_mgr.h"

namespace qv {

class Panel_VirtualButton : public BasePanel {
 public:
  // Toggle states of the on-screen shot (Z) and focus (Shift) buttons.
  bool shootToggleOn = false;
  bool focusToggleOn = false;

  // Once per rendered frame from the fixed-step driver, while shown: the pad
  // or the stick, then the two toggles into the virtual key state.
  void UpdateTouchInput();
  // The touch controls never become the current panel.
  bool TakesFocusOnShow() const override { return false; }

 protected:
  void OnInit() override {}
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::uint64_t edStartHandler_ = 0;  // subscription to the ending start while enabled
};

}  // namespace qv
