#include "presentation/panel_play.h"

#include "presentation/boss_bar_show.h"
#include "presentation/boss_bars.h"
#include "presentation/dialog_display.h"

namespace qv {

void Panel_Play::Awake() {
  instance_ = this;
  if (!dialogController) dialogController = DialogController::Published();
  if (!bossStatusBar) bossStatusBar = BossStatusBar::Published();
  PlayPanelBossShow::Install(this);
}

void Panel_Play::OnDestroy() {
  // The HUD outlives the play scene: nothing of this stage may stay on it.
  if (auto* dialog = dynamic_cast<DialogController*>(dialogController.Get())) dialog->Close();
  if (auto* bar = dynamic_cast<BossStatusBar*>(bossStatusBar.Get())) bar->Hide();
  if (instance_.Get() != this) return;
  instance_.Reset();
  PlayPanelBossShow::Uninstall(this);
}

}  // namespace qv
