/*
 * Hands the window framework's component types to the engine's registration in a single call.
 */
#include "windows/windows_registration.h"

#include "engine/template.h"
#include "windows/ui_object_util.h"
#include "windows/ui_pool_set.h"
#include "windows/ui_widgets.h"

namespace qv {

// A component that templates are to create by name needs its own line here. DesignScaler has none
// because it only holds static functions and is not a component.
void RegisterWindowsTypes() {
  ENG_REGISTER_COMPONENT(ObjectLayer);
  ENG_REGISTER_COMPONENT(UIPoolSetAgent);
  ENG_REGISTER_COMPONENT(UIAdaptor);
  ENG_REGISTER_COMPONENT(UIAdaptPosFromDesign);
  ENG_REGISTER_COMPONENT(UIClickListener);
  ENG_REGISTER_COMPONENT(UIPressListener);
  ENG_REGISTER_COMPONENT(EmptyImage);
  ENG_REGISTER_COMPONENT(UIButtonClickStateSync);
  ENG_REGISTER_COMPONENT(UIButtonTargetEnableCtrl);
  ENG_REGISTER_COMPONENT(UIMaskClipProgressBar);
  ENG_REGISTER_COMPONENT(UISpriteState);
  ENG_REGISTER_COMPONENT(UITextSpaceCharacterAdaptor);
  ENG_REGISTER_COMPONENT(UIEffectRenderOrder);
  ENG_REGISTER_COMPONENT(BaseUIEffect);
}

}  // namespace qv
