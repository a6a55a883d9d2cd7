/*
 * One call registers the boss's types first, then the stage's background script.
 */
#include "stages/st01/stage01.h"

#include "engine/template.h"
#include "stages/st01/background_st01.h"
#include "stages/st01/oyla.h"

namespace qv {

void RegisterStage01Types() {
  RegisterOylaTypes();
  ENG_REGISTER_COMPONENT(BgCtrl_St01);
}

}  // namespace qv
