#include "windows/windows_registration.h"

#include "engine/template.h"
#include "windows/ui_object_util.h"
#include "windows/ui_pool_set.h"

namespace qv {

void RegisterWindowsTypes() {
  ENG_REGISTER_COMPONENT(ObjectLayer);
  ENG_REGISTER_COMPONENT(UIPoolSetAgent);
}

}  // namespace qv
