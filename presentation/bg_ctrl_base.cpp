#include "presentation/bg_ctrl_base.h"

#include "stg/game_context_published.h"

namespace qv {

void BgCtrlBase::Awake() { GameContext::backgroundScript = this; }

void BgCtrlBase::OnDestroy() {
  if (GameContext::backgroundScript.Get() == this) GameContext::backgroundScript.Reset();
}

}  // namespace qv
