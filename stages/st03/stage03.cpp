#include "stages/st03/stage03.h"

#include "engine/template.h"
#include "stages/st03/background_st03.h"

namespace qv {

void RegisterStage03Types() { ENG_REGISTER_COMPONENT(BgCtrl_St03); }

}  // namespace qv
