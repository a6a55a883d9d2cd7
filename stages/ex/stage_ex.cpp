/*
 * One call registers three custom bullet components and the background script, then leaves the
 * boss's own types to RegisterExtraBossTypes.
 */
#include "stages/ex/stage_ex.h"

#include "engine/template.h"
#include "stages/ex/background_ex.h"
#include "stages/ex/custom_bullets_ex.h"
#include "stages/ex/odra.h"

namespace qv {

void RegisterStageExTypes() {
  ENG_REGISTER_COMPONENT(CustomBullet_StageEx_4Spell_3_FF);
  ENG_REGISTER_COMPONENT(CustomBullet_StageEx_5Spell_1_FF1);
  ENG_REGISTER_COMPONENT(CustomBullet_StageEx_5Spell_1_FF2);
  ENG_REGISTER_COMPONENT(BgCtrl_StEx);
  RegisterExtraBossTypes();
}

}  // namespace qv
