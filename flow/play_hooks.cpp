/*
 * Installs callbacks that look up the mask and the plane afresh on each call, so they hold no
 * pointer to a scene object that may go.
 */
#include "flow/play_hooks.h"

#include "actors/my_plane_buff_controller.h"
#include "actors/my_spell.h"
#include "effects/effect_kinds.h"
#include "presentation/background_masks.h"
#include "stg/game_context_plane.h"
#include "stg/my_plane_object.h"

namespace qv {

void InstallPlayHooks() {
  BombVisuals::showSpellMask = [](std::int32_t holdSteps) {
    if (SpellBlackMask* mask = SpellBlackMask::GetInstance()) mask->Show(holdSteps);
  };
  // The star-field effects follow the live plane's buff and end with it.
  StarBuffProbe::query = [] {
    MyPlaneObject* plane = GameContext::player.Get();
    MyPlaneBuffController* buff = plane ? plane->buffController.Get() : nullptr;
    // Without a plane or its buff controller, the default state is returned.
    return buff ? StarBuffState{buff->GetBuffType(), buff->GetBuffProgress()} : StarBuffState{};
  };
}

}  // namespace qv
