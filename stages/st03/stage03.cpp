/*
 * Calls the mid-boss's and the boss's own registration functions, then registers the background
 * script component.
 */
#include "stages/st03/stage03.h"

#include "engine/template.h"
#include "stages/st03/background_st03.h"
#include "stages/st03/drusa.h"
#include "stages/st03/talvin.h"

namespace qv {

void RegisterStage03Types() {
  RegisterDrusaTypes();
  RegisterTalvinTypes();
  ENG_REGISTER_COMPONENT(BgCtrl_St03);
}

}  // namespace qv
