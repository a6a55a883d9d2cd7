#pragma once
// The game's input module for the UI event system: the stock touch, mouse and
// navigation handling, with Z and X as extra submit and cancel keys, and one
// gate (the panel manager's current panel must accept input) in front of every
// navigation, submit and cancel. Touches and clicks never pass the gate: they
// reach the control under the pointer whatever the current panel says.

#include <functional>

#include "engine/input.h"
#include "engine/ui/event_system.h"
#include "presentation/ui_mgr.h"

namespace eng {
class GameObject;
}

namespace qv {

struct UIRoot;

class MyStandaloneInputModule : public eng::StandaloneInputModule, public UIOperationGateTarget {
 public:
  enum class InputMode { Mouse = 0, Buttons = 1 };

  eng::KeyCode submitBtnKey = eng::KeyCode::Z;
  eng::KeyCode cancelBtnKey = eng::KeyCode::X;
  bool canUseMouseInput = true;
  bool deselectFirstIfSelectionChanged = true;
  bool allowSendOperationEventToObject = true;
  // Set by the panel manager while it exists; unset, only the flag above gates.
  std::function<bool()> allowSendOperationEventToObjectFunc;

  // True only while DeactivateModule runs.
  static inline bool isDeactivating = false;

  InputMode inputMode() const { return InputMode::Mouse; }
  void SetForceModuleActive(bool on) { forceModuleActive = on; }
  eng::GameObject* GetCurrentFocusedObject() const { return focused_.Get(); }

  void SetOperationGate(std::function<bool()> gate) override { allowSendOperationEventToObjectFunc = std::move(gate); }
  bool IsDeactivating() const override { return isDeactivating; }

  void Process() override;
  bool ShouldActivateModule() override;
  void ActivateModule() override;
  void DeactivateModule() override;
  void UpdateModule() override;
  // Forced active, a mouse, or a touch screen.
  bool IsModuleSupported() override;

  // Whether navigation, submit and cancel may reach the selected control now.
  bool OperationAllowed() const;

 protected:
  bool SubmitPressed() override;
  bool CancelPressed() override;
  void ProcessMouseEvent(int id = 0) override;
  bool SendMoveEventToSelectedObject() override;
  bool SendSubmitEventToSelectedObject() override;
  // Only a press on another control that takes the selection drops it: a
  // swipe over a bare area or a tap on an on-screen key (navigation none)
  // keeps the button the keys act on.
  void DeselectIfSelectionChanged(eng::GameObject* currentOverGo, eng::BaseEventData& data) override;

 private:
  eng::Ref<eng::GameObject> focused_;
};

// Swaps the UI root's stock module for the game's (call from BuildUIRoot's
// fill, before the panel manager starts and hands over its gate).
MyStandaloneInputModule* InstallMenuInputModule(UIRoot& ui);

}  // namespace qv
