/*
 * Registers the stage's boss and attack types, then its background script component.
 */
#include "stages/st02/stage02.h"

#include "engine/template.h"
#include "stages/st02/background_st02.h"
#include "stages/st02/mivo.h"

namespace qv {

void RegisterStage02Types() {
  RegisterMivoTypes();
  ENG_REGISTER_COMPONENT(BgCtrl_St02);
}

}  // namespace qv
