#include "flow/play_hooks.h"

#include "actors/my_spell.h"
#include "presentation/background_masks.h"

namespace qv {

void InstallPlayHooks() {
  BombVisuals::showSpellMask = [](std::int32_t holdSteps) {
    if (SpellBlackMask* mask = SpellBlackMask::GetInstance()) mask->Show(holdSteps);
  };
}

}  // namespace qv
