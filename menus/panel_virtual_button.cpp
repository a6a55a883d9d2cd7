#include "menus/panel_virtual_button.h"

#include "engine/game_object.h"
#include "stg/game_context.h"
#include "stg/game_events.h"
#include "stg/game_input.h"

namespace qv {

void Panel_VirtualButton::Awake() {
  BasePanel::Awake();
  GameContext::touchControls = this;
}

void Panel_VirtualButton::OnEnable() {
  if (edStartHandler_ != 0) return;
  edStartHandler_ = GameEvents::PlayEDStart.Add([this](const PlayEDStartArgs&) { GetGameObject()->SetActive(false); });
}

void Panel_VirtualButton::UpdateTouchInput() {
  if (!IsShowing()) return;
  VirtualButtonState::virtualKeyShoot = shootToggleOn;
  VirtualButtonState::keyShift = focusToggleOn;
}

void Panel_VirtualButton::OnDisable() {
  // Nothing stays held once the controls are gone.
  VirtualButtonState::Reset();
  if (edStartHandler_ == 0) return;
  GameEvents::PlayEDStart.Remove(edStartHandler_);
  edStartHandler_ = 0;
}

void Panel_VirtualButton::OnDestroy() {
  OnDisable();
  if (GameContext::touchControls.Get() == this) GameContext::touchControls.Reset();
}

}  // namespace qv
