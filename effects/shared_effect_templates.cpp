/*
 * Fills the shared template pointers from fixed resource paths, all within a single step of the
 * LoadData routine.
 */
#include "effects/shared_effect_templates.h"

namespace qv {

namespace {
SharedEffectTemplates::TemplatePtr Load(const char* path) { return eng::Resources::Load<eng::ObjectTemplate>(path); }
}  // namespace

// Every call assigns all the pointers again, and a failed load affects its own pointer while the
// others still load.
void SharedEffectTemplates::LoadNow() {
  bossSpawnEffect = Load("Effect/eff_boss_spawn");
  colorInverseCircleEffect = Load("Effect/eff_ColorInverseCircle");
  scoreBonusNumberEffect = Load("Effect/BonusTips/eff_ScoreBonusNumber");
  spellExtendTipsEffect = Load("Effect/BonusTips/eff_SpellExtendTips");
  extendTipsEffect = Load("Effect/BonusTips/eff_ExtendTips");
  spellCardBonusTipsEffect = Load("Effect/BonusTips/eff_SpellCardBonusTips");
}

eng::Routine SharedEffectTemplates::LoadData() {
  LoadNow();
  co_return;
}

}  // namespace qv
