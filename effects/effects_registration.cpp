/*
 * Registers five component types itself, EffectCommon among them, then calls three group
 * functions, one of which is RegisterEffectKindTypes, so that a single call covers them all.
 */
#include "effects/effects_registration.h"

#include "effects/anim_components.h"
#include "effects/bullet_effects.h"
#include "effects/effect_common.h"
#include "effects/effect_kinds.h"
#include "effects/spell_card_anims.h"
#include "effects/sprite_frame_animation.h"
#include "engine/template.h"

namespace qv {

void RegisterEffectsTypes() {
  ENG_REGISTER_COMPONENT(SpriteFrameAnimation);
  ENG_REGISTER_COMPONENT(BulletSpawnEffect);
  ENG_REGISTER_COMPONENT(BulletEndEffect);
  ENG_REGISTER_COMPONENT(GhostTrailEffect);
  ENG_REGISTER_COMPONENT(EffectCommon);
  RegisterEffectKindTypes();
  RegisterAnimComponentTypes();
  RegisterSpellCardAnimTypes();
}

}  // namespace qv
