/*
 * Calls the registration function of each area in turn, the ending's included, so a single call
 * covers all four.
 */
#include "presentation/presentation_registration.h"

#include "presentation/background_scene.h"
#include "presentation/ed_controller.h"
#include "presentation/magic_circle.h"
#include "presentation/sound_mgr.h"

namespace qv {

void RegisterPresentationTypes() {
  RegisterSoundTypes();
  RegisterMagicCircleTypes();
  RegisterBackgroundTypes();
  RegisterEndingTypes();
}

}  // namespace qv
