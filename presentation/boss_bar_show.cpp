/*
 * Carries the boss fight's presentation calls to the play panel's widgets, the sound manager, the
 * screen shake, the boss visuals and the effect spawner. Install points
 * BossPresentation::installed at one shared PlayPanelBossShow and StageFlowHooks::startDialog at
 * StartDialogByKey, and calls arrive through these two until Uninstall. Widgets are looked up
 * through Panel_Play on each call and not stored, so a widget call made while there is no panel or
 * no such widget does nothing.
 */
#include "presentation/boss_bar_show.h"

#include <memory>

#include "barrage/stage_flow_tasks.h"
#include "data/profiles.h"
#include "effects/common_effect_spawner.h"
#include "effects/shake_controller.h"
#include "presentation/boss_bars.h"
#include "presentation/dialog_display.h"
#include "presentation/magic_circle.h"
#include "presentation/panel_play.h"
#include "presentation/sound_mgr.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"

namespace qv {

namespace {

BossStatusBar* Bar() {
  Panel_Play* panel = Panel_Play::GetInstance();
  // The panel's field has a more general type, so the cast also gives null when it holds some
  // other kind of object.
  return panel ? dynamic_cast<BossStatusBar*>(panel->bossStatusBar.Get()) : nullptr;
}

BossSCbar* Banner() {
  BossStatusBar* bar = Bar();
  return bar ? bar->bossSCBar.Get() : nullptr;
}

DialogController* Dialog() {
  Panel_Play* panel = Panel_Play::GetInstance();
  return panel ? dynamic_cast<DialogController*>(panel->dialogController.Get()) : nullptr;
}

// A function-local static is built on first use and lasts until the program ends, so the installed
// pointer stays valid when panels come and go.
PlayPanelBossShow& Show() {
  static PlayPanelBossShow show;
  return show;
}

}  // namespace

void PlayPanelBossShow::ShowLife(bool twoAttacks, std::int32_t lifeIconsLeft) {
  BossStatusBar* bar = Bar();
  if (!bar) return;
  bar->ShowWithMode(twoAttacks ? BossStatusBar::BarMode::Double : BossStatusBar::BarMode::Single);
  // The mode is set even when the bar has no icon row; only the count is then left out.
  if (BossLifeCountBar* icons = bar->lifeCountBar.Get()) icons->SetCount(lifeIconsLeft);
}

void PlayPanelBossShow::SetLife(float ratio1, float ratio2) {
  if (BossStatusBar* bar = Bar()) bar->SetLife(ratio1, ratio2);
}

void PlayPanelBossShow::SetTimeVisible(bool visible) {
  if (BossStatusBar* bar = Bar()) bar->SetTimeVisible(visible);
}

void PlayPanelBossShow::SetTimeFrames(std::int32_t frames) {
  if (BossStatusBar* bar = Bar()) bar->SetTimeFrames(frames);
}

void PlayPanelBossShow::HideStatusBar() {
  if (BossStatusBar* bar = Bar()) bar->Hide();
}

void PlayPanelBossShow::ShowSpellCard(const std::string& title, const std::string& key) {
  if (BossSCbar* sc = Banner()) sc->ShowSpellCard(title, key);
}

void PlayPanelBossShow::SetSpellCardBonus(std::int32_t bonus) {
  if (BossSCbar* sc = Banner()) sc->SetBonusScore(bonus);
}

void PlayPanelBossShow::SetSpellCardFailed(bool failed) {
  if (BossSCbar* sc = Banner()) sc->SetFailed(failed);
}

void PlayPanelBossShow::HideSpellCard() {
  if (BossSCbar* sc = Banner()) sc->Hide();
}

void PlayPanelBossShow::PlayBossBGM(const std::string& name) {
  SoundMgr* sound = SoundMgr::GetInstance();
  // A request for the piece already playing on the boss channel is ignored, so repeated calls do
  // not start it over.
  if (!sound || name.empty() || sound->IsPlayingBGM(BGMChannel::Boss, name)) return;
  sound->PlayBGM(BGMChannel::Boss, name, false, 0.0f);
}

void PlayPanelBossShow::StopAllMusic(bool fade) {
  if (SoundMgr* sound = SoundMgr::GetInstance()) sound->StopAllBGM(fade);
}

void PlayPanelBossShow::Shake(std::int32_t frames) { ScreenShake::Shake(frames); }

void PlayPanelBossShow::ShowMagicCircle(BossCommonBase* boss) { BossVisuals::ShowMagicCircle(boss); }

void PlayPanelBossShow::SetSpellCircle(BossCommonBase* boss, bool shown) { BossVisuals::SetSpellCircle(boss, shown); }

void PlayPanelBossShow::SetBackFire(BossCommonBase* boss, bool playing) { BossVisuals::SetBackFire(boss, playing); }

void PlayPanelBossShow::ShowSpellCardBonus(std::int64_t bonus) {
  CommonEffectSpawner::ShowSpellCardBonusTip();
  CommonEffectSpawner::ShowBonusScore(static_cast<std::int32_t>(bonus));
}

namespace {
// The boss's own dialog stage decides, not the stage it fights in.
bool StartBossDialog(const BossCommonBase* boss, bool mid) {
  DialogController* dialog = Dialog();
  // A dialogStageId of 0 marks a boss without a dialog. False tells the caller that no
  // conversation began and there is nothing to wait for.
  if (!dialog || !boss || boss->dialogStageId == 0) return false;
  const PlayerCharacter who = GameContext::GetCurrentPlaneType();
  std::shared_ptr<DialogProfile> profile =
      mid ? DialogProfileLocator::LoadMidBossBeginDialog(boss->dialogStageId, who, false)
          : DialogProfileLocator::LoadBossBeginDialog(boss->dialogStageId, who, false);
  if (!profile) return false;
  dialog->StartDialog(profile);
  // Handing over a profile does not prove that the dialog runs, so the answer is the state after
  // the call.
  return GameContext::dialogActive;
}
}  // namespace

bool PlayPanelBossShow::StartBeginDialog(BossCommonBase* boss) { return StartBossDialog(boss, false); }

bool PlayPanelBossShow::StartMidBeginDialog(BossCommonBase* boss) { return StartBossDialog(boss, true); }

// True means that a profile was found and handed to the dialog; unlike the boss dialogs, it does
// not look at GameContext::dialogActive.
bool PlayPanelBossShow::StartDialogByKey(const std::string& key) {
  DialogController* dialog = Dialog();
  std::shared_ptr<DialogProfile> profile = DialogProfileLocator::LoadDialog(key, false);
  if (!dialog || !profile) return false;
  dialog->StartDialog(profile);
  return true;
}

void PlayPanelBossShow::StartPostBattleDialog(std::int32_t frame, const std::string& key) {
  LogicTask::Create<PostBattleDialogTask>(frame, key)->Start();
}

void PlayPanelBossShow::Install(Panel_Play* panel) {
  if (!panel) return;
  // The same object is installed whichever panel asks, so a second Install changes nothing.
  BossPresentation::installed = &Show();
  StageFlowHooks::startDialog = &PlayPanelBossShow::StartDialogByKey;
}

void PlayPanelBossShow::Uninstall(Panel_Play*) {
  // Cleared only while it is still the shared object, so a different presentation installed since
  // then stays in place.
  if (BossPresentation::installed == &Show()) BossPresentation::installed = nullptr;
  StageFlowHooks::startDialog = nullptr;
}

}  // namespace qv
