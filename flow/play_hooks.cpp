#include "flow/play_hooks.h"

#include "actors/boss_common_base.h"
#include "actors/my_spell.h"
#include "barrage/stage_flow_tasks.h"
#include "data/spell_card_catalog.h"
#include "effects/common_effect_spawner.h"
#include "effects/shake_controller.h"
#include "presentation/background_masks.h"
#include "presentation/magic_circle.h"
#include "presentation/sound_mgr.h"
#include "stg/logic_task.h"

namespace qv {

namespace {

class PlayBossPresentation : public BossPresentation {
 public:
  void PlayBossBGM(const std::string& name) override {
    SoundMgr* sound = SoundMgr::GetInstance();
    if (sound && !sound->IsPlayingBGM(BGMChannel::Boss, name)) sound->PlayBGM(BGMChannel::Boss, name, false, 0.0f);
  }
  void Shake(std::int32_t frames) override { ScreenShake::Shake(frames); }
  void ShowMagicCircle(BossCommonBase* boss) override { BossVisuals::ShowMagicCircle(boss); }
  void SetSpellCircle(BossCommonBase* boss, bool shown) override { BossVisuals::SetSpellCircle(boss, shown); }
  void SetBackFire(BossCommonBase* boss, bool playing) override { BossVisuals::SetBackFire(boss, playing); }
  void ShowSpellCardBonus(std::int64_t bonus) override {
    CommonEffectSpawner::ShowSpellCardBonusTip();
    CommonEffectSpawner::ShowBonusScore(static_cast<std::int32_t>(bonus));
  }
  void StartPostBattleDialog(std::int32_t frame, const std::string& key) override {
    LogicTask::Create<PostBattleDialogTask>(frame, key)->Start();
  }
};

}  // namespace

void InstallPlayHooks() {
  static PlayBossPresentation boss;
  if (!BossPresentation::installed) BossPresentation::installed = &boss;
  SpellCardTitles::lookup = [](const std::string& key, GameRank rank) {
    return SpellCardCatalog::GetSpellCardTitle(key, rank);
  };
  BombVisuals::showSpellMask = [](std::int32_t holdSteps) {
    if (SpellBlackMask* mask = SpellBlackMask::GetInstance()) mask->Show(holdSteps);
  };
}

}  // namespace qv
