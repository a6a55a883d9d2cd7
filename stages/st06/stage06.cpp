/*
 * Registers the stage's component types, leaving the boss and her attacks to RegisterHavilTypes,
 * when the stage table walks its rows; a repeated walk is fine for the slow line's reset, which is
 * idempotent.
 */
#include "stages/st06/stage06.h"

#include "engine/template.h"
#include "stages/st06/background_st06.h"
#include "stages/st06/custom_bullets_st06.h"
#include "stages/st06/havil.h"
#include "stages/st06/star_fall_effect.h"

namespace qv {

void RegisterStage06Types() {
  ENG_REGISTER_COMPONENT(CustomBullet_Stage06LSC_Coin);
  ENG_REGISTER_COMPONENT(CustomBullet_Stage06LSC_Gem);
  ENG_REGISTER_COMPONENT(CustomBullet_Stage06LSC_SlowLine);
  ENG_REGISTER_COMPONENT(CustomBullet_StarFallEff);
  ENG_REGISTER_COMPONENT(Stage06StarFallEffect);
  ENG_REGISTER_COMPONENT(BgCtrl_St06);
  RegisterHavilTypes();
  InstallSlowLineReset();
}

}  // namespace qv
