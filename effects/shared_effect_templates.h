#pragma once
// The effect templates that several parts of the game spawn, loaded once at
// boot. A path that does not load leaves its template absent.

#include <memory>

#include "engine/routine.h"
#include "engine/template.h"

namespace qv {

class SharedEffectTemplates {
 public:
  using TemplatePtr = std::shared_ptr<const eng::ObjectTemplate>;
  TemplatePtr bossSpawnEffect;
  TemplatePtr colorInverseCircleEffect;
  TemplatePtr scoreBonusNumberEffect;
  TemplatePtr spellExtendTipsEffect;
  TemplatePtr extendTipsEffect;
  TemplatePtr spellCardBonusTipsEffect;

  eng::Routine LoadData();
  // The one step of LoadData.
  void LoadNow();
};

}  // namespace qv
