#pragma once
// The boss fight's hooks into the play panel: bars, banner, boss music and
// the dialogs before and after the fight. Installed while a play panel
// lives; every call checks for the parts it needs and skips what is absent.
// A boss speaks the dialogs of its own dialog stage, wherever it fights.

#include <cstdint>
#include <string>

#include "actors/boss_common_base.h"

namespace qv {

class Panel_Play;

class PlayPanelBossShow : public BossPresentation {
 public:
  void ShowLife(bool twoAttacks, std::int32_t lifeIconsLeft) override;
  void SetLife(float ratio1, float ratio2) override;
  void SetTimeVisible(bool visible) override;
  void SetTimeFrames(std::int32_t frames) override;
  void HideStatusBar() override;
  void ShowSpellCard(const std::string& title, const std::string& key) override;
  void SetSpellCardBonus(std::int32_t bonus) override;
  void SetSpellCardFailed(bool failed) override;
  void HideSpellCard() override;
  void PlayBossBGM(const std::string& name) override;
  void StopAllMusic(bool fade) override;
  void Shake(std::int32_t frames) override;
  void ShowMagicCircle(BossCommonBase* boss) override;
  void SetSpellCircle(BossCommonBase* boss, bool shown) override;
  void SetBackFire(BossCommonBase* boss, bool playing) override;
  void ShowSpellCardBonus(std::int64_t bonus) override;
  bool StartBeginDialog(BossCommonBase* boss) override;
  bool StartMidBeginDialog(BossCommonBase* boss) override;
  void StartPostBattleDialog(std::int32_t frame, const std::string& key) override;

  // Starts the dialog of a key on the play panel; false without one.
  static bool StartDialogByKey(const std::string& key);

  // The hooks while `panel` lives.
  static void Install(Panel_Play* panel);
  static void Uninstall(Panel_Play* panel);
};

}  // namespace qv
