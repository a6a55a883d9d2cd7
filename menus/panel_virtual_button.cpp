#include "menus/panel_virtual_button.h"

#include "engine/game_object.h"
#include "flow/game_context.h"
#include "flow/game_events.h"

namespace qv {

void Panel_VirtualButton::Awake() { GameContext::touchControls = this; }

void Panel_VirtualButton::OnEnable() {
  if (edStartHandler_ != 0) return;
  edStartHandler_ = GameEvents::PlayEDStart.Add([this](const PlayEDStartArgs&) { GetGameObject()->SetActive(false); });
}

void Panel_VirtualButton::OnDisable() {
  if (edStartHandler_ == 0) return;
  GameEvents::PlayEDStart.Remove(edStartHandler_);
  edStartHandler_ = 0;
}

void Panel_VirtualButton::OnDestroy() {
  OnDisable();
  if (GameContext::touchControls.Get() == this) GameContext::touchControls.Reset();
}

}  // namespace qv
