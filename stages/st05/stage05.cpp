/*
 * One call registers Zelpa's classes through their own function, then the background script.
 */
#include "stages/st05/stage05.h"

#include "engine/template.h"
#include "stages/st05/background_st05.h"
#include "stages/st05/zelpa.h"

namespace qv {

void RegisterStage05Types() {
  RegisterZelpaTypes();
  ENG_REGISTER_COMPONENT(BgCtrl_St05);
}

}  // namespace qv
