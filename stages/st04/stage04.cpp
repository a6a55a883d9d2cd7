/*
 * Gathers stage 4's component registrations into one call: Fennix's classes go through their own
 * function, then four custom bullet types and the background script are registered directly.
 */
#include "stages/st04/stage04.h"

#include "engine/template.h"
#include "stages/st04/background_st04.h"
#include "stages/st04/custom_bullets_st04.h"
#include "stages/st04/fennix.h"

namespace qv {

void RegisterStage04Types() {
  RegisterFennixTypes();
  ENG_REGISTER_COMPONENT(CustomBullet_Stage04_3Spell_1_FF1);
  ENG_REGISTER_COMPONENT(CustomBullet_Stage04_3Spell_1_FF2);
  ENG_REGISTER_COMPONENT(CustomBullet_Stage04_3Spell_1_FF3);
  ENG_REGISTER_COMPONENT(CustomBullet_Stage04_3Spell_2_FF);
  ENG_REGISTER_COMPONENT(BgCtrl_St04);
}

}  // namespace qv
